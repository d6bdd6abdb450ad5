// The start-up sequence: the splash, then the main and about windows, then the event loop.
#pragma once

#include "application.h"
#include "desktop.h"
#include "handlerguard.h"
#include "pictures.h"
#include "splash.h"

#include <QIcon>
#include <QLocale>
#include <QScopeGuard>
#include <memory>

// What the application object is given of the command line: the program's name only. The
// program takes no arguments, and Qt would obey its own (-stylesheet, -reverse, -qwindowtitle,
// -qwindowicon, …), restyling the windows or reading the files they name.
class ProgramNameOnly {
public:
    ProgramNameOnly(int argc, char** argv)
        : values_{argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName_, nullptr} {}

    int& count() { return count_; }
    char** values() { return values_; }

private:
    inline static char fallbackName_[] = "DaviDiriz";
    int count_ = 1;
    char* values_[2];
};

// Before any window exists: Qt's own texts in the user's language and the classic light look.
inline void PrepareDesktop() {
    SettleWithoutDesktopTheme();
    LoadQtTranslations(QLocale());
    UseClassicLightPalette();
}

// The program's icon, compiled into the program: its windows and its task-bar entry show it.
inline QIcon ProgramIcon() {
    return QIcon(StoredPicture(":/icons/DaviDiriz.ico"));
}

// Shows the splash modally until it closes itself, then creates the main window (which becomes
// the application's main window) and the about window. The splash is freed on the way out,
// also when a creation raises; it is built directly so that it never becomes the main window.
// TMainClass may derive from the main window's class, for tests.
template <class TMain, class TAbout, class TMainClass = TMain>
void ShowSplashAndCreateForms(TMain*& mainForm, TAbout*& aboutForm) {
    const auto splash = std::make_unique<TSplashfrm>();
    Splashfrm = splash.get();
    // Nothing reads the variable after the splash is freed; clearing it leaves no dangling pointer.
    const auto forgetSplash = qScopeGuard([] { Splashfrm = nullptr; });
    Splashfrm->exec();
    Application->CreateForm<TMainClass>(mainForm);
    Application->CreateForm(aboutForm);
}

// The program's whole life once the application object exists. An exception before the event
// loop is reported in the error box, as every escaped exception is, and gives exit code 1;
// otherwise the event loop's exit code is the program's (0 when the main window closes).
template <class TMain, class TAbout> int RunDaviDiriz(TMain*& mainForm, TAbout*& aboutForm) {
    QApplication::setWindowIcon(ProgramIcon());
    int code = 1;
    guarded([&] {
        Application->Initialize();
        ShowSplashAndCreateForms(mainForm, aboutForm);
        code = Application->Run();
    });
    return code;
}
