#include "uAnneauUndo.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {
// Offset of the modified flag in an apiary image (after the version and background bytes).
constexpr qsizetype kOctetModifie = 2;
// A step that brings more new bytes than this keeps them compressed.
constexpr qsizetype kSeuilCompression = 1 << 20;
// Differences stacked on differences are cut here, so a piece is rebuilt from at most this
// many bases.
constexpr int kProfondeurMax = 16;

bool egal(const QByteArray &a, QByteArrayView b)
{
    return a.size() == b.size() && std::memcmp(a.constData(), b.data(), std::size_t(b.size())) == 0;
}
} // namespace

QByteArray TAnneauUndo::TMorceau::brut() const
{
    QByteArray milieu = comprime ? qUncompress(octets) : octets;
    if (!base)
        return milieu;
    const QByteArray b = base->brut();
    QByteArray out;
    out.reserve(prefixe + milieu.size() + suffixe);
    out.append(b.constData(), prefixe);
    out.append(milieu);
    out.append(b.constData() + b.size() - suffixe, suffixe);
    return out;
}

TAnneauUndo::TInstantane TAnneauUndo::decoupe(const QByteArray &image, const std::vector<qsizetype> &debuts)
{
    TInstantane s;
    std::vector<qsizetype> bornes;
    bornes.reserve(debuts.size() + 2);
    bornes.push_back(0);
    for (qsizetype d : debuts)
        if (d > bornes.back() && d <= image.size())
            bornes.push_back(d);
    bornes.push_back(image.size());
    s.modifie = image.size() > kOctetModifie && image[kOctetModifie] != 0;

    std::vector<TCache> cache;
    cache.reserve(bornes.size() - 1);
    std::vector<std::size_t> nouveaux;
    qsizetype octetsNouveaux = 0;
    for (std::size_t i = 0; i + 1 < bornes.size(); ++i) {
        QByteArrayView v(image.constData() + bornes[i], bornes[i + 1] - bornes[i]);
        QByteArray tete;
        if (i == 0 && v.size() > kOctetModifie) {
            // The header is kept with the flag at 0: the flag goes beside it.
            tete = v.toByteArray();
            tete[kOctetModifie] = 0;
            v = tete;
        }
        // The same record of the last image, or its neighbour when a hive came or went.
        const TCache *trouve = nullptr;
        for (std::size_t j : {i, i - 1, i + 1})
            if (j < m_cache.size() && (i == 0) == (j == 0) && egal(m_cache[j].brut, v)) {
                trouve = &m_cache[j];
                break;
            }
        if (trouve) {
            s.morceaux.push_back(trouve->stocke);
            cache.push_back(*trouve);
            continue;
        }
        auto m = std::make_shared<TMorceau>();
        QByteArray brut = tete.isNull() ? v.toByteArray() : tete;
        // The same record as it was: only what lies between the common start and end is new.
        const TCache *avant = i < m_cache.size() ? &m_cache[i] : nullptr;
        if (avant && avant->stocke && avant->stocke->profondeur < kProfondeurMax) {
            const QByteArray &a = avant->brut;
            const qsizetype n = std::min(a.size(), v.size());
            qsizetype p = 0;
            while (p < n && a[p] == v[p])
                ++p;
            qsizetype q = 0;
            while (q < n - p && a[a.size() - 1 - q] == v[v.size() - 1 - q])
                ++q;
            if (p + q > 64) {
                m->base = avant->stocke;
                m->prefixe = p;
                m->suffixe = q;
                m->profondeur = avant->stocke->profondeur + 1;
                m->octets = QByteArray(brut.constData() + p, brut.size() - p - q);
            }
        }
        if (!m->base)
            m->octets = brut;
        octetsNouveaux += m->octets.size();
        cache.push_back({brut, m});
        s.morceaux.push_back(m);
        nouveaux.push_back(i);
    }
    if (octetsNouveaux > kSeuilCompression)
        for (std::size_t i : nouveaux) {
            auto m = std::make_shared<TMorceau>(*s.morceaux[i]);
            m->octets = qCompress(m->octets, 1);
            m->octets.squeeze(); // qCompress leaves room for the worst case
            m->comprime = true;
            s.morceaux[i] = m;
            cache[i].stocke = m; // the raw bytes stay in the cache for the next comparison
        }
    m_cache = std::move(cache);
    return s;
}

void TAnneauUndo::Prend(int i, const QByteArray &image, const std::vector<qsizetype> &debuts)
{
    if (i < 0 || i >= NbUndo)
        return;
    m_pas[std::size_t(i)] = decoupe(image, debuts);
}

QByteArray TAnneauUndo::Image(int i) const
{
    if (i < 0 || i >= NbUndo)
        return QByteArray();
    const TInstantane &s = m_pas[std::size_t(i)];
    QByteArray out;
    for (const PMorceau &m : s.morceaux)
        out += m->brut();
    if (out.size() > kOctetModifie)
        out[kOctetModifie] = s.modifie ? 1 : 0;
    return out;
}

QByteArray TAnneauUndo::Restitue(int i)
{
    const QByteArray image = Image(i);
    if (!image.isEmpty())
        caleSur(m_pas[std::size_t(i)]);
    return image;
}

void TAnneauUndo::caleSur(const TInstantane &s)
{
    std::vector<TCache> cache;
    cache.reserve(s.morceaux.size());
    for (const PMorceau &m : s.morceaux)
        cache.push_back({m->brut(), m});
    m_cache = std::move(cache);
}

void TAnneauUndo::PrendEcrit(const QByteArray &image, const std::vector<qsizetype> &debuts)
{
    m_ecrit = decoupe(image, debuts);
    m_aEcrit = true;
}

void TAnneauUndo::OublieEcrit()
{
    m_ecrit = TInstantane();
    m_aEcrit = false;
}

bool TAnneauUndo::memes(const TInstantane &a, const TInstantane &b)
{
    if (a.morceaux.size() != b.morceaux.size())
        return false;
    for (std::size_t i = 0; i < a.morceaux.size(); ++i) {
        const PMorceau &x = a.morceaux[i];
        const PMorceau &y = b.morceaux[i];
        if (x == y)
            continue;
        const bool simples = !x->base && !y->base && x->comprime == y->comprime;
        if (simples ? x->octets != y->octets : x->brut() != y->brut())
            return false;
    }
    return true;
}

bool TAnneauUndo::CommeEcrit(int i) const
{
    if (!m_aEcrit || i < 0 || i >= NbUndo || m_pas[std::size_t(i)].morceaux.empty())
        return false;
    return memes(m_pas[std::size_t(i)], m_ecrit);
}

std::size_t TAnneauUndo::Octets() const
{
    std::unordered_set<const void *> vus;
    std::unordered_set<const TMorceau *> morceaux;
    std::size_t total = 0;
    const auto compte = [&](const QByteArray &b) {
        // Implicitly shared copies hold one buffer.
        if (vus.insert(b.constData()).second)
            total += std::size_t(b.capacity());
    };
    // A piece holds its bases alive: they count too.
    const auto compteMorceau = [&](const TMorceau *m) {
        for (; m && morceaux.insert(m).second; m = m->base.get())
            compte(m->octets);
    };
    for (const TInstantane &s : m_pas)
        for (const PMorceau &m : s.morceaux)
            compteMorceau(m.get());
    for (const PMorceau &m : m_ecrit.morceaux)
        compteMorceau(m.get());
    for (const TCache &c : m_cache)
        compte(c.brut);
    return total;
}
