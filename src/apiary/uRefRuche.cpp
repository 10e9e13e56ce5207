#include "uRefRuche.h"

#include "uApiBox.h"

#include <unordered_map>

namespace {

// Never freed: boxes freed at exit (the workspace's, other statics') still find it.
std::unordered_map<std::uint64_t, TOBox *> &boxes()
{
    static auto *m = new std::unordered_map<std::uint64_t, TOBox *>;
    return *m;
}
std::uint64_t g_serie = 0;
std::uint64_t g_generation = 0;

const QString kSansNom = QStringLiteral("?");

} // namespace

namespace RefRuches {

std::uint64_t Enregistre(TOBox *box)
{
    const std::uint64_t id = ++g_serie;
    boxes()[id] = box;
    return id;
}

void Retire(std::uint64_t id) { boxes().erase(id); }

std::uint64_t Nouvelle() { return ++g_generation; }

void Annonce(std::uint64_t id, TGenreChange genre, const QString &ruche, const QString &nouveau)
{
    TChangeEspace c;
    c.IdRucher = id;
    c.Genre = genre;
    c.Ruche = ruche;
    c.Nouveau = nouveau;
    Q_EMIT AvisEspace().Change(c);
}

} // namespace RefRuches

TAvisEspace &AvisEspace()
{
    // Never freed, as the registry: a box freed at exit still announces it.
    static auto *avis = new TAvisEspace;
    return *avis;
}

// ---- TRefRucher

TRefRucher::TRefRucher(TOBox *box) : m_id(box ? box->Id() : 0) {}

TOBox *TRefRucher::get() const
{
    if (m_id == 0)
        return nullptr;
    const auto it = boxes().find(m_id);
    return it == boxes().end() ? nullptr : it->second;
}

// ---- TRefRuche

TRefRuche::TRefRuche(TFigure *f)
{
    if (!f)
        return;
    TOBox *box = f->Box();
    if (!box) {
        m_seule = f;
        return;
    }
    m_box = TRefRucher(box);
    m_nom = f->NomR;
    m_gen = box->Generation();
    m_cache = f;
}

TFigure *TRefRuche::get() const
{
    if (m_seule)
        return m_seule;
    TOBox *box = m_box.get();
    if (!box)
        return nullptr;
    if (m_gen == box->Generation())
        return m_cache;
    // The box changed since the last answer: the hive is found again by its (new) name. An
    // unnamed symbol has no name to be found by.
    m_nom = box->NomApres(m_nom, m_gen);
    m_gen = box->Generation();
    m_cache = nullptr;
    if (m_nom == kSansNom)
        return nullptr;
    m_cache = box->Ruches.GetByName(m_nom);
    if (!m_cache)
        for (const auto &f : box->Figures())
            if (f->NomR == m_nom) {
                m_cache = f.get();
                break;
            }
    return m_cache;
}
