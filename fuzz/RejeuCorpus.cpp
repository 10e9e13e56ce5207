// The fuzz targets as plain tests: every file of the folders given is fed once to the target's
// entry point, in name order, so each seed and each past finding is replayed on every build.
// A broken property aborts, after the name of the file that broke it was printed.
#include <QtCore/QByteArray>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>...\n", argv[0]);
        return 2;
    }
    QStringList fichiers;
    for (int i = 1; i < argc; ++i) {
        QDirIterator it(QString::fromLocal8Bit(argv[i]), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            fichiers << it.next();
    }
    if (fichiers.isEmpty()) {
        std::fprintf(stderr, "no file to replay\n");
        return 1;
    }
    fichiers.sort();
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    for (const QString &f : fichiers) {
        QFile in(f);
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(f));
            return 1;
        }
        const QByteArray octets = in.readAll();
        std::fprintf(stderr, "%s\n", qPrintable(f));
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(octets.constData()), std::size_t(octets.size()));
    }
    std::fprintf(stderr, "%lld files replayed\n", static_cast<long long>(fichiers.size()));
    return 0;
}
