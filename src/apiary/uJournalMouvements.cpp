/*
 * Carries out a colony move over several files so that an interruption can be made good.
 * AppliqueMouvement has calcule build the final image of each file in memory, writes all images to
 * a journal, lets ecrit put them in place and removes the journal last. A journal still on disk
 * therefore marks an unfinished move, which ReprendMouvement completes. The journal holds whole
 * images and not operations, so writing them a second time gives the same files. Inverse builds
 * the move that undoes another one.
 */
#include "uJournalMouvements.h"

#include "uApiBox.h"
#include "uApiFichier.h"
#include "uBinStream.h"
#include "uFichiersOutils.h"
#include "uReglages.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

std::function<void(int)> g_etape;

// n counts the steps passed. For a move of two files AppliqueMouvement reports 0 before the
// journal is written, 1 after it, 2 and 3 after the files and 4 once the journal is gone.
void etape(int n)
{
    if (g_etape)
        g_etape(n);
}

// litJournal refuses a file that does not begin with this mark. A change of the journal's layout
// needs a new mark, or a journal left on disk in the old layout would be misread.
const QByteArray kMarque = QByteArrayLiteral("MELVMVT1");

// One file of the move as it will be: its image, or gone.
struct TImage {
    QString fichier;
    std::optional<QByteArray> octets; // nullopt: the file is deleted
    // Filled by calcule only. The journal does not carry it, so a move resumed by ReprendMouvement
    // can be completed but not taken back.
    std::optional<QByteArray> avant;  // what it holds now (nullopt: absent), to take a move back
};

// Paths under DossierDonnees are journalled without it and absolu puts the current folder back in
// front, so the journal still fits when the data folder has another path. Other paths are kept
// whole.
QString relatif(const QString &chemin)
{
    return chemin.startsWith(DossierDonnees) ? chemin.mid(DossierDonnees.size()) : chemin;
}

QString absolu(const QString &chemin) { return QDir::isAbsolutePath(chemin) ? chemin : DossierDonnees + chemin; }

// ok tells a file that cannot be opened from an empty one; both give empty bytes.
QByteArray lit(const QString &chemin, bool *ok)
{
    QFile f(chemin);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? f.readAll() : QByteArray();
}

// The apiary file read quietly: the process-wide traces of a reading stay as they were.
bool litRucher(TOBox &box, const QByteArray &octets)
{
    const std::uint8_t version = VersionFichier;
    const std::uint32_t couleur = CouleurFondRucher;
    const bool ok = LitRucher(box, octets) == TLecture::Reussie;
    VersionFichier = version;
    CouleurFondRucher = couleur;
    return ok;
}

// The hive of history file box that op's record is: the one whose record is op's but for its
// place on the plan (the dead colonies lay their hives out again); the newest of its name
// when none is.
TFigure *recordDans(TOBox &box, const TOpDisque &op)
{
    TOBox lecture;
    const TFigure *x = lecture.Adopte(LitRucheSeule(op.ruche, VersionFormat));
    QByteArray voulu;
    if (x)
        lecture.PackRuche(voulu, *x);
    TFigure *dernier = nullptr;
    for (TFigure *f : box.Ruches.Items) {
        if (f->NomR != op.nom)
            continue;
        dernier = f;
        // When op's record cannot be read there is nothing to compare with, and the loop only
        // looks for the last record of that name.
        if (!x)
            continue;
        // f borrows the place of x for the packing, so that the two byte strings differ only if
        // something else does. Its own place is put back before the comparison, which leaves box
        // unchanged on either return.
        const int gauche = f->Left, haut = f->Top;
        f->Left = x->Left;
        f->Top = x->Top;
        QByteArray ms;
        box.PackRuche(ms, *f);
        f->Left = gauche;
        f->Top = haut;
        if (ms == voulu)
            return f;
    }
    return dernier;
}

// The images of m's files, each computed from what the file holds now (or from the image an
// earlier change of m gave it). False with the reason when one cannot be.
bool calcule(const TMouvement &m, std::vector<TImage> &images, QString &raison)
{
    // The pointer leads into images and is valid only until the next push_back; this is why image
    // is taken again after one below.
    const auto trouve = [&](const QString &fichier) -> TImage * {
        for (TImage &i : images)
            if (i.fichier == fichier)
                return &i;
        return nullptr;
    };
    for (const TOpDisque &op : m) {
        // The spelling found on disk is used, so that two changes naming one file in different
        // case share a single image.
        const QString existant = FindNoCase(op.fichier);
        const QString fichier = QFileInfo::exists(existant) ? existant : op.fichier;
        TImage *image = trouve(fichier);
        // An image from an earlier change outranks the disk: a file that m has already deleted
        // counts as absent here, even though it still exists.
        bool present = image ? image->octets.has_value() : QFileInfo::exists(fichier);
        QByteArray octets;
        if (image && image->octets)
            octets = *image->octets;
        else if (!image && present) {
            bool ok = false;
            octets = lit(fichier, &ok);
            if (!ok) {
                raison = QStringLiteral("Le fichier\r") + QDir::toNativeSeparators(fichier) + QStringLiteral("\rn'a pas pu être lu.");
                return false;
            }
        }
        if (!image) {
            // Both fields start from the state on disk. avant is set at this first touch only, so
            // it stays the state before the whole move however many changes follow.
            const std::optional<QByteArray> la = present ? std::optional<QByteArray>(octets) : std::nullopt;
            images.push_back({fichier, la, la});
            image = &images.back();
        }
        switch (op.genre) {
        case TOpDisque::EcritRue:
            if (present) {
                raison = QStringLiteral("Le fichier\r") + QDir::toNativeSeparators(fichier)
                         + QStringLiteral("\rexiste déjà : la colonie qu'il contient n'est pas remplacée.");
                return false;
            }
            image->octets = ImageRue(op.ruche);
            break;
        case TOpDisque::SupprimeRue: {
            QByteArray rue = octets;
            const std::unique_ptr<TFigure> f = present ? LitRucheSeule(rue, RetireEnteteRuche(rue, Reglages.VersCamCav)) : nullptr;
            // The file must still hold the hive the move is about. If it is unreadable, absent or
            // holds another name, the move is refused while nothing has been written.
            if (!f || f->NomR != op.nom) {
                raison = QLatin1Char('"') + op.nom + QStringLiteral("\" a quitté le camion ou la cave depuis.");
                return false;
            }
            image->octets.reset();
            break;
        }
        case TOpDisque::Ajoute:
        case TOpDisque::Retire: {
            TOBox box;
            if (present && !litRucher(box, octets)) {
                raison = QStringLiteral("Le fichier\r") + QDir::toNativeSeparators(fichier)
                         + QStringLiteral("\rn'a pas pu être lu en entier.");
                return false;
            }
            if (!present && op.genre == TOpDisque::Retire)
                break; // never written with the hive: nothing to take out
            // op.box serves only when the apiary has no file yet. It is packed and read back into
            // box, so the changes below work on a copy and leave the caller's object alone.
            if (!present && op.box) {
                QByteArray tout;
                op.box->Pack(tout);
                if (!litRucher(box, tout)) {
                    raison = QStringLiteral("Le rucher n'a pas pu être préparé.");
                    return false;
                }
            }
            // The dead colonies and the workshop are history: a record added there never
            // replaces one of its name, and the one taken out is the record the move gave.
            const bool histoire = Histoire(fichier);
            // In an ordinary apiary the hive of that name is taken out for both kinds, so Ajoute
            // replaces it. In a history file Ajoute takes nothing out, and Retire takes out the
            // record chosen by recordDans.
            if (TFigure *f = histoire ? (op.genre == TOpDisque::Retire ? recordDans(box, op) : nullptr) : box.Ruches.GetByName(op.nom)) {
                // Has to come before LibereFigure, while f can still be read.
                box.RetireDatesAbsentes(*f);
                box.LibereFigure(f);
            }
            if (op.genre == TOpDisque::Ajoute) {
                TFigure *f = box.Adopte(LitRucheSeule(op.ruche, VersionFormat));
                if (!f) {
                    raison = QLatin1Char('"') + op.nom + QStringLiteral("\" n'a pas pu entrer dans\r")
                             + QDir::toNativeSeparators(fichier);
                    return false;
                }
                box.Ruches.PlaceEnOrdre(f);
                box.AddDates(*f);
                // The dead colonies are shown laid out in rows.
                if (QFileInfo(fichier).fileName() == QStringLiteral("Mortes"))
                    box.Ruches.Ranger();
            }
            QByteArray ms;
            box.Pack(ms);
            // A later change to the same file starts from this image, so the changes of one move
            // add up.
            image->octets = ms;
            break;
        }
        }
    }
    return true;
}

// Layout: the mark, quoi, the number of files, then for each file a kind (1 written, 2 deleted),
// its path and, for kind 1, a length and the bytes. litJournal reads the fields in this same
// order, so the two must change together.
QByteArray journal(const QString &quoi, const std::vector<TImage> &images)
{
    QByteArray ms = kMarque;
    TBinWriter w(ms);
    const auto texte = [&](const QString &s) {
        const QByteArray u = s.toUtf8();
        // The length counts UTF-8 bytes, not characters: "é" counts for 2.
        w.u32(std::uint32_t(u.size()));
        w.bytes(u);
    };
    texte(quoi);
    w.u32(std::uint32_t(images.size()));
    for (const TImage &i : images) {
        w.u8(i.octets ? 1 : 2);
        texte(relatif(i.fichier));
        if (i.octets) {
            w.u32(std::uint32_t(i.octets->size()));
            w.bytes(*i.octets);
        }
    }
    return ms;
}

bool litJournal(const QByteArray &ms, QString &quoi, std::vector<TImage> &images)
{
    if (!ms.startsWith(kMarque))
        return false;
    TBinReader r(ms, kMarque.size());
    const auto texte = [&] {
        const std::uint32_t n = r.u32();
        return QString::fromUtf8(r.bytes(qsizetype(n)));
    };
    quoi = texte();
    const std::uint32_t n = r.u32();
    // Testing r.ok() on each turn ends the loop early when a damaged count promises more files
    // than the data holds.
    for (std::uint32_t k = 0; k < n && r.ok(); ++k) {
        const std::uint8_t genre = r.u8();
        TImage i{absolu(texte()), std::nullopt, std::nullopt};
        if (genre == 1)
            i.octets = r.bytes(qsizetype(r.u32()));
        else if (genre != 2)
            return false;
        images.push_back(std::move(i));
    }
    // Bytes left over make the journal invalid too. On false, images may be partly filled and must
    // not be written.
    return r.ok() && r.atEnd();
}

// The files take their images; false with the first that could not be written.
bool ecrit(const std::vector<TImage> &images, QString &echec, int &n)
{
    // Files are written in list order up to the first failure, so those before echec are exactly
    // the ones done; AppliqueMouvement relies on this to take them back.
    for (const TImage &i : images) {
        if (i.octets) {
            QDir().mkpath(QFileInfo(i.fichier).absolutePath());
            if (!EcritFichierDonnees(i.fichier, *i.octets)) {
                echec = i.fichier;
                // A file to delete that is already gone counts as done, which lets a journal be
                // replayed after part of it was carried out.
                return false;
            }
        } else if (QFileInfo::exists(i.fichier) && !QFile::remove(i.fichier)) {
            echec = i.fichier;
            return false;
        }
        etape(++n);
    }
    return true;
}

} // namespace

// Both the order and each kind are reversed: {Retire from A, Ajoute to B} becomes {Retire from B,
// Ajoute to A}. The remaining fields are copied, so the undo works with the same hive record.
TMouvement Inverse(const TMouvement &m)
{
    TMouvement out;
    for (auto it = m.rbegin(); it != m.rend(); ++it) {
        TOpDisque op = *it;
        switch (op.genre) {
        case TOpDisque::Ajoute:
            op.genre = TOpDisque::Retire;
            break;
        case TOpDisque::Retire:
            op.genre = TOpDisque::Ajoute;
            break;
        case TOpDisque::EcritRue:
            op.genre = TOpDisque::SupprimeRue;
            break;
        case TOpDisque::SupprimeRue:
            op.genre = TOpDisque::EcritRue;
            break;
        }
        out.push_back(std::move(op));
    }
    return out;
}

bool Histoire(const QString &fichier)
{
    const QFileInfo i(fichier);
    // The dead colonies are known by file name in any folder, the workshop only by its full path:
    // a "Contenu" elsewhere is not history.
    return i.fileName().compare(QStringLiteral("Mortes"), Qt::CaseInsensitive) == 0
           || i.absoluteFilePath().compare(QFileInfo(CheminAtelier() + QStringLiteral("Contenu")).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

QString CheminJournalMouvements() { return DossierDonnees + QStringLiteral("Mouvement en cours.jnl"); }

bool AppliqueMouvement(const TMouvement &m, const QString &quoi, QString *raison)
{
    TraceStep("37140");
    QString pourquoi;
    const auto refuse = [&](const QString &r) {
        if (raison)
            *raison = r;
        return false;
    };
    if (DonneesRemplacees)
        return refuse(QStringLiteral("Les données viennent d'être restaurées."));
    std::vector<TImage> images;
    // calcule only reads, so a refusal up to this point leaves every file as it was.
    if (!calcule(m, images, pourquoi))
        return refuse(pourquoi);
    int n = 0;
    etape(n);
    const QString chemin = CheminJournalMouvements();
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    // The journal must be written before the first data file changes; without it an interruption
    // between two files could leave the colony in both places or in neither.
    if (!WriteWholeFile(chemin, journal(quoi, images)))
        return refuse(QStringLiteral("Le journal du déplacement\r") + QDir::toNativeSeparators(chemin)
                      + QStringLiteral("\rn'a pas pu être écrit : rien n'a changé."));
    etape(++n);
    QString echec;
    if (!ecrit(images, echec, n)) {
        // The files written already take back what they held; only then the journal goes, so
        // that a later start never writes its images over newer saves.
        bool repris = true;
        for (const TImage &i : images) {
            if (i.fichier == echec)
                break;
            // repris stands last so that the restoring is attempted for every file, even after one
            // has failed.
            repris = (i.avant ? WriteWholeFile(i.fichier, *i.avant) : (!QFileInfo::exists(i.fichier) || QFile::remove(i.fichier)))
                     && repris;
        }
        // If a file could not be restored the journal stays, and ReprendMouvement can then finish
        // the move instead of leaving it half done.
        if (repris)
            QFile::remove(chemin);
        return refuse(QStringLiteral("Le fichier\r") + QDir::toNativeSeparators(echec) + QStringLiteral("\rn'a pas pu être écrit : ")
                      + (repris ? QStringLiteral("rien n'a changé.") : QStringLiteral("le déplacement sera achevé au prochain démarrage.")));
    }
    QFile::remove(chemin);
    etape(++n);
    return true;
}

// Gives an empty string when there is no journal, otherwise a message for the user, whether the
// move was completed or not.
QString ReprendMouvement()
{
    TraceStep("37141");
    const QString chemin = CheminJournalMouvements();
    if (!QFileInfo::exists(chemin))
        return QString();
    bool ok = false;
    const QByteArray ms = lit(chemin, &ok);
    QString quoi;
    std::vector<TImage> images;
    // The journal is read to its end before any file is touched, so a damaged one changes nothing.
    if (!ok || !litJournal(ms, quoi, images))
        return QStringLiteral("Le journal d'un déplacement de colonie interrompu\r") + QDir::toNativeSeparators(chemin)
               + QStringLiteral("\rn'a pas pu être lu : il est laissé en place.");
    QString echec;
    int n = 0;
    // The journal is kept on failure; the next call starts again from the first image, which does
    // no harm to files already written.
    if (!ecrit(images, echec, n))
        return QStringLiteral("Un déplacement de colonie interrompu (") + quoi + QStringLiteral(") n'a pas pu être achevé :\r")
               + QDir::toNativeSeparators(echec) + QStringLiteral("\rn'a pas pu être écrit.");
    QFile::remove(chemin);
    return QStringLiteral("Un déplacement de colonie avait été interrompu (") + quoi
           + QStringLiteral(").\rIl vient d'être achevé : la colonie n'est qu'à un seul endroit.");
}

// An empty function turns the reports off.
void SetEtapeMouvement(std::function<void(int)> e) { g_etape = std::move(e); }
