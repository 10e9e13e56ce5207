// A stand-in for the program in the update tests. Started with JetonMsj it is the installer
// run; otherwise it reports the version it was built with to the test's local server named by
// MSJ_TEST_RAPPORT, and ends.
#include "uMsj.h"

#include <QtCore/QCoreApplication>
#include <QtNetwork/QLocalSocket>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && args[1] == QLatin1String(JetonMsj))
        return InstalleMsj(args.mid(2));
    QLocalSocket rapport;
    rapport.connectToServer(qEnvironmentVariable("MSJ_TEST_RAPPORT"));
    if (!rapport.waitForConnected(10000))
        return 1;
    rapport.write(MSJ_APP_VERSION);
    rapport.waitForBytesWritten(10000);
    rapport.disconnectFromServer();
    return 0;
}
