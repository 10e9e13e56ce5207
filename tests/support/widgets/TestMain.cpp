// The main of the test programs that show widgets: the program's own application object (whose
// event dispatch stops faults), offscreen, and the widgets layer's dialogs behind failing doors.
#include "TestCommun.h"
#include "TestDialogsSysteme.h"
#include "uApplication.h"

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    return TestCommun::Lance(argc, argv, TestDialogs::InstallSysteme);
}
