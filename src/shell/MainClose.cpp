#include "MainUnit.h"

#include "uTraceur.h"

#include <QtCore/QTimer>

void TmainForm::FormClose(TCloseAction &Action)
{
    TraceStep("3300C");
    Toutfermer1Click(false);
    if (CloseCanceled) {
        CloseCanceled = false;
        Action = caNone;
        return;
    }
    MainTimer->stop();
    TermineApplication(0);
}
