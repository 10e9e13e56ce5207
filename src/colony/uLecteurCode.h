#pragma once
// The read position of the phone decoders over a received text: characters below code 32 are
// stepped over wherever it moves, and it never passes the text's end.
#include <QtCore/QString>
#include <QtCore/QStringView>

class TLecteurCode {
public:
    TLecteurCode(const QString &s, qsizetype p = 0) : m_s(s), m_p(p) { saute(); }

    bool fin() const { return m_p >= m_s.size(); }
    // The character at the position; a null character at the end.
    QChar courant() const { return fin() ? QChar() : m_s.at(m_p); }
    // The character k places before the position; null before the start.
    QChar avant(int k) const { return m_p - k >= 0 && m_p - k < m_s.size() ? m_s.at(m_p - k) : QChar(); }
    qsizetype position() const { return m_p; }
    void avance()
    {
        if (!fin())
            ++m_p;
        saute();
    }
    void recule()
    {
        if (m_p > 0)
            --m_p;
    }
    // A number value: the character at the position, whatever it is, and every following digit
    // or character of autres.
    QString nombre(QStringView autres)
    {
        QString t;
        if (fin())
            return t;
        t += courant();
        avance();
        while (!fin() && ((courant() >= u'0' && courant() <= u'9') || autres.contains(courant()))) {
            t += courant();
            avance();
        }
        return t;
    }
    // A text value: up to a grave accent, which is consumed, or "}", which is left to end the
    // code (a text never eats the closing brace).
    QString texte()
    {
        QString t;
        while (!fin() && courant() != u'`' && courant() != u'}') {
            t += courant();
            avance();
        }
        if (courant() == u'`')
            avance();
        return t;
    }

private:
    void saute()
    {
        while (m_p < m_s.size() && m_s.at(m_p).unicode() < 32)
            ++m_p;
    }
    const QString &m_s;
    qsizetype m_p;
};
