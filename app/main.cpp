// Davi Diriz: estimates what a used car is worth.
#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "desktop.h"
#include "displayserver.h"
#include "startup.h"

// Settles the display and the theme before TApplication is constructed, because Qt takes both into
// account then; exits with 1 when no display can be used.
int main(int argc, char** argv) {
    if (!UseReachableDisplay(argc > 0 ? argv[0] : nullptr)) {
        return 1;
    }
    LeaveOutUnnamedDesktopTheme();
    ProgramNameOnly arguments(argc, argv);
    TApplication application(arguments.count(), arguments.values());
    PrepareDesktop();
    return RunDaviDiriz(Form1, Form2);
}
