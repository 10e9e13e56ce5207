#pragma once
// What the phone decoders' targets share: a fixed day, no box ever, and the input read as text.
#include "FuzzOutils.h"
#include "uClock.h"
#include "uRichInfo.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <cstddef>
#include <cstdint>

// A decoder never asks or tells anything: any box is a fault. The dates of the seeds stay inside
// the accepted years, whatever the day of the run.
inline void InitialiseDecodeurs()
{
    const QDateTime jour(QDate(2024, 6, 15), QTime(12, 0));
    Clock::SetNowProvider([jour] { return jour; });
    SetInfoBoxHandler([](const QString &, std::uint8_t, const QString &) -> std::uint8_t {
        check(false);
        return 0;
    });
}

// The bytes after the first, as UTF-8 when the first byte has bitUtf8, else as Latin-1.
inline QString TexteFuzz(const std::uint8_t *data, std::size_t size, std::uint8_t bitUtf8)
{
    const QByteArray octets(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    return (data[0] & bitUtf8) ? QString::fromUtf8(octets) : QString::fromLatin1(octets);
}
