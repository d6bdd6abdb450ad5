// The application object: form ownership, main form, title, default error handler.
#include "application.h"

#include "accessibility.h"
#include "errors.h"
#include "fonts.h"
#include "handlerguard.h"
#include "hints.h"

#include <QAccessible>
#include <QFileInfo>

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), reporter_(std::make_unique<MessageBoxReporter>()),
      hints_(std::make_unique<HintManager>()) {
    Application = this;
    setGuardedExceptionHandler([this](const std::exception& error) { HandleException(error); });
    // Only the main form's close ends the program; the about window never keeps it alive.
    setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    installEventFilter(hints_.get());
    QAccessible::installFactory(platformAccessibleFactory);
}

TApplication::~TApplication() {
    DestroyForms();
    QAccessible::removeFactory(platformAccessibleFactory);
    removeEventFilter(hints_.get());
    hints_.reset();
    if (Application == this) {
        setGuardedExceptionHandler({});
        Application = nullptr;
    }
}

void TApplication::adoptForm(std::unique_ptr<QWidget> form, std::function<void()> clearVariable) {
    if (TForm::mainForm() == nullptr) {
        TForm::setMainForm(form.get());
    }
    forms_.push_back({std::move(form), std::move(clearVariable)});
}

void TApplication::DestroyForms() {
    while (!forms_.empty()) {
        OwnedForm owned = std::move(forms_.back());
        forms_.pop_back();
        owned.form.reset();
        owned.clearVariable();
    }
    TForm::setMainForm(nullptr);
}

QString TApplication::titleFromPath(const QString& path) {
    QString name = QFileInfo(path).fileName();
    // A Windows path seen on another system still loses its folder.
    name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        name.truncate(dot);
    }
    if (name.isEmpty()) {
        return name;
    }
    const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(first) + name.mid(first).toLower();
}

QString TApplication::Title() const {
    return titleFromPath(applicationFilePath());
}

QString TApplication::messageWithFullStop(const QString& message) {
    if (message.isEmpty()) {
        return message;
    }
    // Compared by code point, not by collation, so that whether the full stop is added never
    // depends on the user's locale; a character beyond the basic plane counts as one.
    const QChar last = message.back();
    const char32_t code = last.isLowSurrogate() && message.size() > 1 &&
                                  message.at(message.size() - 2).isHighSurrogate()
                              ? QChar::surrogateToUcs4(message.at(message.size() - 2), last)
                              : last.unicode();
    return code > U'.' ? message + QLatin1Char('.') : message;
}

void TApplication::ShowException(const std::exception& error) {
    const auto* const own = dynamic_cast<const Exception*>(&error);
    const QString text = messageWithFullStop(own != nullptr ? QString::fromStdString(own->Message())
                                                            : QString::fromUtf8(error.what()));
    if (reporter_ != nullptr) {
        reporter_->showError(Title(), text);
    }
}

void TApplication::HandleException(const std::exception& error) {
    hints_->cancel();
    ShowException(error);
}

std::unique_ptr<ErrorReporter>
TApplication::setErrorReporter(std::unique_ptr<ErrorReporter> reporter) {
    return std::exchange(reporter_, std::move(reporter));
}

void TApplication::Terminate() {
    terminated_ = true;
    exit(0);
}

int TApplication::Run() {
    QWidget* const main = MainForm();
    if (std::exchange(terminated_, false) || main == nullptr) {
        return 0;
    }
    guarded([main] { main->show(); });
    if (std::exchange(terminated_, false)) {
        return 0;
    }
    const int code = exec();
    terminated_ = false;
    return code;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // The last net: an exception from an event handler that no guard caught ends here, and the
    // loop goes on.
    bool handled = false;
    guarded([&] {
        handled = QApplication::notify(receiver, event);
        if (event->type() == QEvent::Close && receiver == MainForm() && event->isAccepted()) {
            Terminate();
        }
    });
    return handled;
}
