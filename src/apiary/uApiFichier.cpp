/*
 * Turns an apiary or a single hive into bytes and back, and writes the files that hold them.
 * Reading accepts format versions 1 to VersionFormat: the version picks one row in each of two
 * layout tables, and the rows say which fields to read and how long they are. Writing uses the
 * current layout alone. An apiary is first read into a TContenuRucher, apart from any box, and
 * PrendContenu then moves it into a cleared box, so a broken file never half-fills one. A hive
 * record carries no version of its own: it comes from the caller, a file mark or VersionFichier.
 */
#include "uApiFichier.h"

#include "uBinStream.h"
#include "uDatesOutils.h"
#include "uEcritureSure.h"
#include "uFichiersOutils.h"
#include "uNombresOutils.h"
#include "uProcessState.h"
#include "uRacesReine.h"
#include "uReglages.h"
#include "uRucherOutils.h"
#include "uTextesOutils.h"
#include "uTraceur.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

// First byte of the last content given to LitRucher, kept even when that reading failed.
// LitRucheSeule falls back on it when its caller passes version 0.
std::uint8_t VersionFichier = 0;
// While this is set, EcritFichierDonnees refuses every write and gives no reason text.
bool DonneesRemplacees = false;

namespace {

void reset()
{
    VersionFichier = 0;
    DonneesRemplacees = false;
}
const ProcessState::Registration r(reset);

// What the apiary header of a version holds beyond what every version has.
struct TDispositionRucher {
    // The fields are stored without tags or lengths of their own, so a wrong flag here shifts
    // everything read after it.
    bool dCreation;      // DCreation after the modified flag
    bool tailleImage;    // picture height and width after the position
    bool journal;        // movement log (else 10 raw bytes kept in Marge)
    // At 6, litContenu passes the loaded fills through convertitFills; at 4 they are already in
    // the form the plan uses.
    std::uint8_t motsFill; // words per stored flood fill
};

// What a hive record of a version holds, in record order.
struct TDispositionRuche {
    std::uint8_t nom;           // 0: AnsiStr16, else a ShortString of that capacity
    // When fewer bytes are stored than the hive holds, the rest keep what the TFigure constructor
    // gave them. The same goes for the queen block and the properties.
    std::uint8_t dessin;        // outline bytes
    std::uint8_t reine;         // queen-block bytes
    std::uint8_t sautCouleur;   // bytes skipped after ColRuche where no colour indexes are stored
    bool idCouleurs;            // idRempliss, idContour
    std::uint8_t sautAvantProp; // bytes skipped before the properties
    std::uint8_t prop;          // property bytes
    bool cadres;                // frame equipment
    std::uint8_t anciensNoms;   // 0 none, 255 AnsiStr16, else a ShortString of that capacity
    bool hausses;               // supers history
    bool chaineJetee;           // one more AnsiStr16, read and dropped
    bool attribRn;              // queen comments and pedigree
};

// Indexed by version - 1. A new format version needs its row here and in kRuches: a forgotten row
// still compiles, as all false and zero.
constexpr TDispositionRucher kRuchers[VersionFormat] = {
    /* 1 */ {false, false, false, 6},
    /* 2 */ {false, false, true, 6},
    /* 3 */ {false, false, true, 6},
    /* 4 */ {false, false, true, 6},
    /* 5 */ {false, false, true, 6},
    /* 6 */ {false, false, true, 6},
    /* 7 */ {false, false, true, 6},
    /* 8 */ {true, false, true, 6},
    /* 9 */ {true, false, true, 6},
    /* 10 */ {true, true, true, 6},
    /* 11 */ {true, true, true, 6},
    /* 12 */ {true, true, true, 6},
    /* 13 */ {true, true, true, 6},
    /* 14 */ {true, true, true, 6},
    /* 15 */ {true, true, true, 6},
    /* 16 */ {true, true, true, 6},
    /* 17 */ {true, true, true, 4},
};

// Example, version 5: a name of at most 4 characters, 32 outline bytes, 22 queen bytes (11 words),
// the colour, 2 bytes skipped in place of colour indexes, 2 more skipped, then 11 property bytes
// and the visits. The last row must match what EcritRuche writes, field for field.
constexpr TDispositionRuche kRuches[VersionFormat] = {
    //          nom dessin reine saut idCoul sautP prop cadres anciens hausses jetee attrib
    /* 1 */ {4, 17, 8, 1, false, 2, 11, false, 0, false, false, false},
    /* 2 */ {4, 17, 16, 1, false, 2, 11, false, 0, false, false, false},
    /* 3 */ {4, 32, 16, 1, false, 2, 11, false, 0, false, false, false},
    /* 4 */ {4, 32, 16, 2, false, 2, 11, false, 0, false, false, false},
    /* 5 */ {4, 32, 22, 2, false, 2, 11, false, 0, false, false, false},
    /* 6 */ {4, 32, 24, 0, true, 2, 12, false, 64, false, false, false},
    /* 7 */ {4, 32, 24, 0, true, 2, 12, false, 64, false, false, false},
    /* 8 */ {4, 32, 24, 0, true, 2, 12, false, 64, false, false, false},
    /* 9 */ {4, 32, 24, 0, true, 2, 12, false, 64, true, false, false},
    /* 10 */ {4, 32, 24, 0, true, 2, 12, false, 64, true, false, false},
    /* 11 */ {4, 32, 24, 0, true, 0, 15, false, 64, true, true, false},
    /* 12 */ {4, 32, 24, 0, true, 0, 15, true, 64, true, true, false},
    /* 13 */ {0, 32, 24, 0, true, 0, 15, true, 255, true, true, false},
    /* 14 */ {0, 32, 24, 0, true, 0, 15, true, 255, true, false, false},
    /* 15 */ {0, 32, 24, 0, true, 0, 15, true, 255, true, false, true},
    /* 16 */ {0, 32, 24, 0, true, 0, 15, true, 255, true, false, true},
    /* 17 */ {0, 32, 24, 0, true, 0, 15, true, 255, true, false, true},
};

// Consumes n bytes whatever the size of dest, so the reader stays aligned; those beyond N are
// dropped. On a short file dest is left as it was, and the caller learns of it from the reader's
// failed state.
template <std::size_t N>
void litOctets(TBinReader &r, std::array<std::uint8_t, N> &dest, std::size_t n)
{
    // In place: a file holds thousands of these.
    const char *b = r.raw(qsizetype(n));
    if (!b)
        return;
    for (std::size_t i = 0; i < n && i < N; ++i)
        dest[i] = static_cast<std::uint8_t>(b[i]);
}

template <std::size_t N>
void ecritOctets(TBinWriter &w, const std::array<std::uint8_t, N> &src)
{
    w.bytes(QByteArray::fromRawData(reinterpret_cast<const char *>(src.data()), qsizetype(N)));
}

// A list of the plan with more items than a file may hold fails the reader.
bool compteAdmis(TBinReader &r)
{
    // The count is only peeked at: the position goes back so that the list's own loader reads it
    // again. Testing it first keeps a corrupt count from driving a long load.
    const qsizetype p = r.pos();
    const std::uint16_t n = r.u16();
    if (r.failed())
        return false;
    r.seek(p);
    if (n > MaxElementsListe) {
        r.fail();
        return false;
    }
    return true;
}

// Version 16 and older stored 6 words a flood fill; only words 0, 1, 4 and 5 of each remain.
void convertitFills(TWordStack &flood)
{
    // Count shrinks as pairs go, so i stays in step. With 12 words, i = 2 removes words 2 and 3;
    // the second fill then starts at 4, and i = 6 removes its words 2 and 3, leaving 8.
    if (flood.Count() <= 3)
        return;
    for (std::uint16_t i = 0; i < flood.Count(); i = std::uint16_t(i + 2))
        if (i % 4 == 2)
            flood.Delete(i, 2);
}

// Needs v between 1 and VersionFormat, which LitContenuRucher checks. On False, c may be partly
// filled and must be thrown away.
bool litContenu(TBinReader &r, std::uint8_t v, TContenuRucher &c, TLectureVisites visites)
{
    const TDispositionRucher &d = kRuchers[v - 1];
    c.idFond = r.u8();
    // CouleursFond has 8 entries, so 7 is the last valid index.
    if (c.idFond > 7)
        c.idFond = 7;
    c.modified = r.u8() != 0;
    if (d.dCreation)
        c.dCreation = r.u16();
    c.depuisLe = r.u16();
    c.imgFond = r.str128();
    c.nom = r.str128();
    c.lat = r.f32();
    c.lon = r.f32();
    if (d.tailleImage) {
        c.haut = r.u16();
        c.larg = r.u16();
    }
    // Without a journal, 10 bytes fill the first places of marge and the others keep their initial
    // values.
    if (d.journal)
        c.modif.LoadFromStream(r);
    else
        litOctets(r, c.marge, 10);
    c.dates.LoadFromStream(r);
    if (!compteAdmis(r) || !c.segs.LoadFromStream(r))
        return false;
    if (!compteAdmis(r) || !c.flood.LoadFromStream(r))
        return false;
    // Must follow the loading of the whole list, since the stored count still includes the words
    // to be dropped.
    if (d.motsFill == 6)
        convertitFills(c.flood);
    if (!compteAdmis(r) || !c.txt._LoadFromStream(r))
        return false;
    const std::uint8_t n = r.u8();
    if (r.failed())
        return false;
    c.ruches.reserve(n);
    for (int i = 0; i < n; ++i) {
        // One unreadable or nameless hive fails the whole apiary: with no record length stored,
        // the start of the next hive cannot be found.
        std::unique_ptr<TFigure> f = LitRuche(r, v, visites);
        if (!f)
            return false;
        c.ruches.push_back(std::move(f));
    }
    return r.ok();
}

} // namespace

// ---- writing

void EcritRuche(const TFigure &f, QByteArray &ms)
{
    // Appends to ms without clearing it, so callers can put a file header or other hives before
    // the record. Any change of order or width here needs a new version and a new row in kRuches.
    TBinWriter w(ms);
    w.u16(static_cast<std::uint16_t>(f.Left));
    w.u16(static_cast<std::uint16_t>(f.Top));
    w.u8(static_cast<std::uint8_t>(f.cTyp));
    w.ansiStr16(f.NomR);
    ecritOctets(w, f.Dessin);
    for (std::uint16_t m : f.Reine)
        w.u16(m);
    w.u32(f.ColRuche);
    w.u8(f.idRempliss);
    w.u8(f.idContour);
    ecritOctets(w, f.PropRuche);
    ecritOctets(w, f.Cadres);
    w.ansiStr16(f.OldNames);
    w.ansiStr16(f.Hausses);
    f.Visits.SaveToStream(w);
    w.ansiStr16(f.attribRn);
}

// Returns how many plan texts were left out, 0 when all were written. With debuts, the offset of
// each hive record in ms is appended to it. Only hives in the ordered list are written, not
// symbols the box owns but has not listed.
int EcritRucher(const TOBox &box, QByteArray &ms, std::vector<qsizetype> *debuts)
{
    TraceStep("37130");
    // Undo snapshots pack into the same buffers again and again: keep their capacity.
    ms.resize(0);
    TBinWriter w(ms);
    w.u8(VersionFormat);
    w.u8(box.idFond);
    w.u8(box.Modified() ? 1 : 0);
    w.u16(box.DCreation);
    w.u16(box.DepuisLe);
    w.str128(box.Pbx.ImgFond);
    w.str128(box.Nom);
    w.f32(box.Lat);
    w.f32(box.Long);
    w.u16(box.hautImgFond);
    w.u16(box.LargImgFond);
    box.Modif.SaveToStream(w);
    box.DatesVisit.SaveToStream(w);
    box.Pbx.Segs.SaveToStream(w);
    box.Pbx.Flood.SaveToStream(w);
    // The text list starts with its count, so after a partial save the number really written is
    // read back from here: 300 texts with 250 written returns 50.
    const qsizetype avantTextes = ms.size();
    const int laisses = box.Pbx.Txt._SaveToStream(w) ? 0 : box.Pbx.Txt.Count() - TBinReader(ms, avantTextes).u16();
    // The count is stored in one byte; the cap keeps it equal to the number of records that
    // follow.
    const int n = std::min<int>(box.Ruches.Count(), MaxRuchesParRucher);
    w.u8(static_cast<std::uint8_t>(n));
    for (int i = 0; i < n; ++i) {
        if (debuts)
            debuts->push_back(ms.size());
        EcritRuche(*box.Ruches.Items[std::size_t(i)], ms);
    }
    return laisses;
}

// ---- reading

std::unique_ptr<TFigure> LitRuche(TBinReader &r, std::uint8_t v, TLectureVisites visites)
{
    // The table is indexed by v - 1, so 0 or a version above the current one must stop here. The
    // 255 that RetireEnteteRuche gives for a mark with version 0 is refused by this test.
    if (v < 1 || v > VersionFormat) {
        r.fail();
        return nullptr;
    }
    const TDispositionRuche &d = kRuches[v - 1];
    auto f = std::make_unique<TFigure>();
    f->Left = r.u16();
    f->Top = r.u16();
    f->cTyp = TypeRucheCode(r.u8());
    f->NomR = d.nom ? r.shortString(d.nom) : r.ansiStr16();
    litOctets(r, f->Dessin, d.dessin);
    // The table counts bytes and Reine holds words: 22 bytes fill words 0 to 10.
    for (int i = 0; i < d.reine / 2; ++i)
        f->Reine[std::size_t(i)] = r.u16();
    f->ColRuche = r.u32();
    if (d.idCouleurs) {
        f->idRempliss = r.u8();
        f->idContour = r.u8();
    } else {
        r.skip(d.sautCouleur);
    }
    r.skip(d.sautAvantProp);
    litOctets(r, f->PropRuche, d.prop);
    if (d.cadres)
        litOctets(r, f->Cadres, f->Cadres.size());
    if (d.anciensNoms == 255)
        f->OldNames = r.ansiStr16();
    else if (d.anciensNoms)
        f->OldNames = r.shortString(d.anciensNoms);
    if (d.hausses)
        f->Hausses = r.ansiStr16();
    // The string is not kept, but it must be read to reach the visits.
    if (d.chaineJetee)
        r.ansiStr16();
    f->Visits.LoadFromStream(r, v, visites == TLectureVisites::Entieres);
    if (d.attribRn)
        f->attribRn = r.ansiStr16();
    // The reads above are not tested one by one; the reader's failed state is looked at once,
    // here, before anything is derived from the values.
    if (r.failed() || f->NomR.isEmpty())
        return nullptr;

    // The race is not stored in the record; it is worked out again from word 4 of the queen block.
    f->RaceReine = RaceDeReine(f->Reine[4]);
    // An index beyond the palette falls back to 0, so later lookups stay in range.
    if (f->idRempliss > NbCouleursRemplissage)
        f->idRempliss = 0;
    if (f->idContour > NbCouleursContour)
        f->idContour = 0;
    if (v <= 14) {
        // Partitions were kept in the visits before the hive had bytes for them.
        for (int k = 0; k < 2; ++k) {
            // 255 means no partition value was recorded on the hive; any other value stands. The
            // visits are searched from the last to the first for a value of 15 or less: with 3, 7,
            // 20 in list order, 20 is passed over and 7 is taken. Without one it stays 0.
            std::uint8_t &p = f->PropRuche[ppPartitionG + k];
            if (p != 255)
                continue;
            p = 0;
            for (auto it = f->Visits.Items.rbegin(); it != f->Visits.Items.rend(); ++it)
                if (it->db[std::size_t(k)] <= 15) {
                    p = it->db[std::size_t(k)];
                    break;
                }
        }
    }
    return f;
}

// Touches neither a box nor VersionFichier, so the reading can be done apart from the box that
// will receive it. Empty content and version 0 are Illisible; for a version above the current one
// nothing past the first byte is read.
TLecture LitContenuRucher(const QByteArray &ms, TContenuRucher &c, TLectureVisites visites)
{
    TBinReader r(ms);
    c.version = r.u8();
    if (r.failed())
        return TLecture::Illisible;
    const std::uint8_t v = c.version;
    if (v > VersionFormat)
        return TLecture::VersionPosterieure;
    if (v == 0 || !litContenu(r, v, c, visites))
        return TLecture::Illisible;
    return TLecture::Reussie;
}

// The box is emptied before the content is judged, so after any result but Reussie it has no hives
// and must not be saved over the file.
TLecture LitRucher(TOBox &box, const QByteArray &ms, TLectureVisites visites)
{
    TraceStep("37131");
    box.Clear();
    TContenuRucher c;
    const TLecture res = LitContenuRucher(ms, c, visites);
    if (!ms.isEmpty())
        VersionFichier = std::uint8_t(ms[0]);
    if (res != TLecture::Reussie)
        return res;
    PrendContenu(box, std::move(c));
    return TLecture::Reussie;
}

// Adds hives to those already in the box, so the box must be cleared first. The flag is set
// directly, without an edit, because reading a file is no change by the user.
void PrendContenu(TOBox &box, TContenuRucher &&c)
{
    box.SetFond(c.idFond);
    box.m_modified = c.modified;
    box.DCreation = c.dCreation;
    box.DepuisLe = c.depuisLe;
    box.Pbx.ImgFond = c.imgFond;
    box.Nom = c.nom;
    box.Lat = c.lat;
    box.Long = c.lon;
    box.hautImgFond = c.haut;
    box.LargImgFond = c.larg;
    box.Marge = c.marge;
    box.Modif = std::move(c.modif);
    box.DatesVisit = std::move(c.dates);
    box.Pbx.Segs = std::move(c.segs);
    box.Pbx.Flood = std::move(c.flood);
    box.Pbx.Txt = std::move(c.txt);
    // The file keeps the list's order: each hive goes last unless it is out of order.
    std::vector<TFigure *> &items = box.Ruches.Items;
    for (auto &f : c.ruches) {
        TFigure *h = box.Adopte(std::move(f));
        // The list runs from the greatest name down, so a hive not greater than the last one can
        // simply be appended, which spares PlaceEnOrdre its search. The first hive and any out of
        // order take the slow way.
        if (h && h->NomR.size() >= 2 && !items.empty() && items.size() < MaxRuchesParRucher
            && CompareNomsRuches(h->NomR, items.back()->NomR) <= 0)
            items.push_back(h);
        else
            box.Ruches.PlaceEnOrdre(h);
    }
    c.ruches.clear();
}

std::unique_ptr<TFigure> LitRucheSeule(const QByteArray &ms, std::uint8_t vers)
{
    // The version is the caller's, else that of the last apiary read, else the current one. The
    // hive belongs to no box; the caller owns it.
    std::uint8_t v = vers ? vers : VersionFichier;
    if (v == 0)
        v = VersionFormat;
    TBinReader r(ms);
    return LitRuche(r, v);
}

std::unique_ptr<TFigure> LireFichierRuche(const QString &chemin, std::uint8_t vers)
{
    QFile f(FindNoCase(chemin));
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray ms = f.readAll();
    // The header must come off before the record is read: its bytes would otherwise be taken for
    // the position.
    const std::uint8_t v = RetireEnteteRuche(ms, vers);
    return LitRucheSeule(ms, v);
}

QByteArray ImageFichierRuche(const TFigure &f)
{
    QByteArray record;
    EcritRuche(f, record);
    return ImageRue(record);
}

// The record goes out bare, without mark or version. It is read correctly later only if the truck
// and cellar setting names the current version, which EcritFichierDonnees sees to before writing a
// ".rue" file.
QByteArray ImageRue(const QByteArray &record) { return record; }

// A marked file starts with the mark, TailleEnteteRuche - 1 bytes, then one version byte. The
// header is removed from ms and its version wins over vers; an unmarked ms is left untouched.
std::uint8_t RetireEnteteRuche(QByteArray &ms, std::uint8_t vers)
{
    // An unmarked file with no version set was written by a program writing the current one.
    if (ms.size() < TailleEnteteRuche || !ms.startsWith(QByteArrayView(MarqueFichierRuche, TailleEnteteRuche - 1)))
        return vers ? vers : VersionFormat;
    const auto v = static_cast<std::uint8_t>(ms[TailleEnteteRuche - 1]);
    ms.remove(0, TailleEnteteRuche);
    // A version byte of 0 would mean "the last apiary's": never for a marked file.
    return v == 0 ? std::uint8_t(255) : v;
}

// Brings the truck and cellar files to the current version in three steps: mark the old ones, save
// the setting, take the marks off. The order matters, as between the first and the last step only
// the mark tells the right version.
bool AligneFichiersCamCav(QString *raison)
{
    const std::uint8_t ancienne = Reglages.VersCamCav;
    if (ancienne == VersionFormat)
        return true;
    // Each unmarked file of the older version is written again marked in the current one
    // first: a marked file is read by its mark whatever the setting says, so a stop midway
    // misreads none.
    QStringList marques;
    if (ancienne != 0)
        for (TDestination ou : {TDestination::Camion, TDestination::Cave}) {
            const QDir d(CheminCamCav(ou));
            for (const QString &n : d.entryList(QDir::Files, QDir::Name)) {
                if (QFileInfo(n).suffix().compare(QStringLiteral("rue"), Qt::CaseInsensitive) != 0)
                    continue;
                const QString chemin = d.filePath(n);
                QFile f(chemin);
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray ms = f.readAll();
                f.close();
                // Already marked, perhaps by a run that stopped midway. It is readable as it is
                // and is not added to marques, so it keeps its mark.
                if (ms.startsWith(QByteArrayView(MarqueFichierRuche, TailleEnteteRuche - 1)))
                    continue;
                const std::unique_ptr<TFigure> h = LitRucheSeule(ms, ancienne);
                if (!h)
                    continue; // unreadable in its version: left as it is
                QByteArray marque(MarqueFichierRuche, TailleEnteteRuche - 1);
                marque.append(char(VersionFormat));
                EcritRuche(*h, marque);
                // Uses EcritFichierSur and not EcritFichierDonnees, which would call this function
                // again while the setting is still old. On failure the setting is unchanged and
                // the files marked so far stay readable.
                if (!EcritFichierSur(chemin, marque, raison))
                    return false;
                marques << chemin;
            }
        }
    Reglages.VersCamCav = VersionFormat;
    if (ancienne == 0)
        return true; // unmarked files were read in the current version already
    // The value in memory goes back to what the settings file says, so the next call tries again.
    if (!SaveConfig()) {
        // The settings file still says the older version: the files stay marked.
        Reglages.VersCamCav = ancienne;
        if (raison)
            *raison = QStringLiteral("le fichier des réglages n'a pas pu être écrit");
        return false;
    }
    // Now the setting reads them: one hive record, no header.
    for (const QString &chemin : marques) {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray ms = f.readAll();
        f.close();
        // The result can be ignored: a file whose mark could not be taken off is still read by
        // that mark.
        EcritFichierSur(chemin, ms.mid(TailleEnteteRuche));
    }
    return true;
}

// ---- files

QString CheminBak(const QString &chemin)
{
    const QFileInfo fi(chemin);
    const QString nom = fi.fileName();
    // Only the last suffix is replaced: "a.b.rue" gives "a.b.bak". A dot in first place is part of
    // the name, so ".abc" gives ".abc.bak".
    const qsizetype p = nom.lastIndexOf(QLatin1Char('.'));
    const QString base = p > 0 ? nom.left(p) : nom;
    return chemin.left(chemin.size() - nom.size()) + base + QStringLiteral(".bak");
}

// False means chemin was not written. bakEchoue tells a failed backup copy from the other
// refusals; both optional outputs are reset first, so no earlier value remains.
bool EcritFichierDonnees(const QString &chemin, const QByteArray &octets, bool *bakEchoue, QString *raison)
{
    TraceStep("37132");
    if (bakEchoue)
        *bakEchoue = false;
    if (raison)
        raison->clear();
    if (DonneesRemplacees)
        return false;
    // A truck or cellar file is written in the current version: the setting must say so.
    if (QFileInfo(chemin).suffix().compare(QStringLiteral("rue"), Qt::CaseInsensitive) == 0 && !AligneFichiersCamCav(raison))
        return false;
    // The backup is taken only when a file is about to be replaced; the file named "Mortes" goes
    // without one.
    if (QFileInfo(chemin).completeBaseName() != QStringLiteral("Mortes") && QFileInfo::exists(chemin)) {
        // The first original is kept: an existing ".bak" stays. Without it, no overwriting.
        const QString bak = CheminBak(chemin);
        if (!QFileInfo::exists(bak) && !CopieFichierSure(chemin, bak, raison)) {
            if (bakEchoue)
                *bakEchoue = true;
            return false;
        }
    }
    return EcritFichierSur(chemin, octets, raison);
}

bool EcritFichierRuche(const QString &chemin, const TFigure &f)
{
    return EcritFichierDonnees(chemin, ImageFichierRuche(f));
}

bool NomDeFichierSur(const QString &nom)
{
    return RefusNomComposant(nom).isEmpty();
}

QString RefusNomRucher(const QString &nom)
{
    // An empty answer means the name can be used; otherwise it is the reason for the refusal.
    return RefusNomComposant(nom, kLongueurNomRucher);
}

QString TexteRefusNomRucher(const QString &nom)
{
    // An empty name gives no message, so an empty result does not prove that the name is usable.
    const QString raison = nom.isEmpty() ? QString() : RefusNomRucher(nom);
    return raison.isEmpty() ? QString() : QStringLiteral("Ce nom de rucher n'est pas utilisable :\r") + raison + QLatin1Char('.');
}

TCheminRucher AnalyseCheminRucher(const QString &chemin)
{
    // Counts from the end of the path: ".../Ruchers/2023/Nord/x.ext" gives year "2023" and folder
    // "Nord". A path with another depth below "Ruchers", or a year that is not four digits, gives
    // an empty result.
    const QStringList c = QDir::cleanPath(QDir::fromNativeSeparators(chemin)).split(QLatin1Char('/'));
    const qsizetype n = c.size();
    if (n < 4 || c[n - 4].compare(QStringLiteral("Ruchers"), Qt::CaseInsensitive) != 0)
        return {};
    const QString &annee = c[n - 3];
    if (annee.size() != 4 || !AllDigits(annee) || !NomDeFichierSur(c[n - 2]))
        return {};
    return {annee, c[n - 2]};
}

// Adds up the second word of each indented line below the line "Hausses". The first line that is
// not indented, even a blank one, ends the section: "Hausses", " A 12", " B 5", "Cadres" gives 17.
// A missing file counts as 0.
std::uint16_t HaussesEnStock(const QString &materiel)
{
    if (!QFileInfo::exists(FindNoCase(materiel)))
        return 0;
    const QStringList lignes = SplitLines(ReadTextFile(FindNoCase(materiel), false));
    int total = 0;
    bool dans = false;
    static const QRegularExpression blancs(QStringLiteral("[ \\t]+"));
    for (const QString &l : lignes) {
        if (!dans) {
            dans = l.trimmed() == QStringLiteral("Hausses");
            continue;
        }
        if (!l.startsWith(QLatin1Char(' ')) && !l.startsWith(QLatin1Char('\t')))
            break;
        const QStringList champs = l.split(blancs, Qt::SkipEmptyParts);
        // A line with a single word has no number and adds nothing.
        if (champs.size() >= 2)
            total += StrToIntSouple(champs[1]);
    }
    // Clamped before the cast, as a negative or too large total would wrap around in 16 bits.
    return static_cast<std::uint16_t>(std::clamp(total, 0, 65535));
}

QString NomArchiveComposition(std::uint16_t depuisLe, std::uint16_t aujourdhui)
{
    // The text goes into a file name, where a slash could not stand between the parts of a date.
    const QChar sep = QLatin1Char('-');
    if (depuisLe == aujourdhui)
        return QStringLiteral("-le ") + PackedDateToText(depuisLe, 0, sep);
    // The bits from 9 up hold the year of a packed date: 11800 and 12200 both give 23, so they
    // share a year and take mode 4.
    const std::uint8_t mode = (depuisLe >> 9) == (aujourdhui >> 9) ? 4 : 0;
    return QStringLiteral("du ") + PackedDateToText(depuisLe, mode, sep) + QStringLiteral(" au ")
           + PackedDateToText(aujourdhui, mode, sep);
}

QString TexteVersionPosterieure(const QString &chemin)
{
    // Only the wording is built here; asking the question and acting on the answer are left to the
    // caller.
    return QStringLiteral("Vous tentez de charger le rucher\r\r\"") + chemin + QStringLiteral("\"\r\r")
           + QStringLiteral("issu d'une version postérieure de Melvado, ce qui n'est pas possible.\r\r")
           + QStringLiteral("L'application doit se terminer..\r\r") + QStringLiteral("Consulter l'aide ?");
}
