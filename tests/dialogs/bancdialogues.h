/*
 * Read-back helpers fetch a stored document, and BancDialogues holds a Banc and the main window it
 * opened. A test calls monter, then ouvrir, before the other members, and demonter at the end. The
 * dialogue helpers only show their dialog and return a guarded pointer, which turns null once the
 * dialog is deleted.
 */
#pragma once
// The folder, new-document and search dialogs over a real main window: what their tests share.
#include "bancprincipale.h"
#include "frappe.h"
#include "frmajoutdoc.h"
#include "frmajoutdossier.h"
#include "frmap.h"
#include "frmrecherche.h"
#include "chargement.h"
#include "modal.h"
#include "pieceskin.h"
#include "textes.h"
#include "textesprincipale.h"
#include "validateurchamp.h"
#include "vuecellules.h"
#include "cellulesgrille.h"
#include "twips.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace cofrelis::test {

inline void apercu(QWidget *w, const QString &nom)
{
    // A screenshot is saved only when COFRELIS_APERCUS names a folder; otherwise nothing is
    // grabbed.
    const QString dossier = qEnvironmentVariable("COFRELIS_APERCUS");
    if (!dossier.isEmpty())
        w->grab().save(dossier + QLatin1Char('/') + nom);
}

// One document's stored fields 3 to 10, deciphered, and its icon number as stored.
struct DocStocke
{
    QStringList champs;
    QVariant icone;
    int dossier = 0;
};

inline std::optional<DocStocke> docStocke(int num)
{
    Base b = OuvrirBase();
    Requete r = b.preparer(QStringLiteral("SELECT Titre, LoginDocument, MotDePasse, Url, Fichier, DateDebut, DateFin, "
                                          "Remarques, NumIcone, NumDossier, typeof(NumIcone) FROM Documents WHERE Num = ?1"));
    r.lier(1, num);
    // nullopt when no document has that number.
    if (!r.suivante())
        return std::nullopt;
    DocStocke d;
    // Columns 0 to 7 are the eight enciphered fields; NumIcone and NumDossier are read as stored.
    for (int k = 0; k < 8; ++k)
        d.champs.append(Decrypter(r.texte(k)));
    // typeof separates an integer icon number from text stored in that column, so a test can tell
    // 4 from "4".
    d.icone = r.texte(10) == QStringLiteral("integer") ? QVariant(r.entier(8)) : QVariant(r.texte(8));
    d.dossier = int(r.entier(9));
    return d;
}

inline void valider(BoutonBascule *ok, const std::function<void()> &clic)
{
    // The toggle is on before clic runs, so a handler that reads it sees it set.
    ok->setValue(true);
    clic();
}

// The main window on the small account, and the dialogs opened over it the way its commands do.
class BancDialogues
{
protected:
    std::unique_ptr<Banc> banc;
    frmMain *w = nullptr;

    void ouvrir() { w = banc->ouvrirPetitCompte(); }
    // Folder rows hold their name in column 1 behind a leading space, and document rows hold their
    // title in column 3.
    int ligneDossier(const QString &nom) const { return banc->ligne(1, QLatin1Char(' ') + nom); }
    int ligneDocument(const QString &titre) const { return banc->ligne(3, titre); }
    QStringList dossiersDuCompte() const
    {
        QStringList noms;
        // Starts at row 2 and keeps only the parent rows.
        for (int r = 2; r < banc->grille()->RowCount; ++r)
            if (banc->grille()->IsLigneParent(r))
                noms.append(banc->texte(r, 1));
        return noms;
    }

    QPointer<FrmAjoutDossier> dialogueDossier(const QString &nom, int numero)
    {
        // The main window is the parent, so an unclosed dialog goes with it, and the QPointer
        // shows when the dialog is gone.
        QPointer<FrmAjoutDossier> d = new FrmAjoutDossier(banc->contexte, *w, w);
        d->definir(nom, QString::number(numero));
        d->show();
        return d;
    }
    // The add-document dialog over the folder of this grid row.
    QPointer<FrmAjoutDoc> dialogueDocument(int ligne)
    {
        // The selected row decides the folder, and its name, trimmed, is written into L(2).
        banc->grille()->SelectLine(ligne);
        QPointer<FrmAjoutDoc> d = new FrmAjoutDoc(banc->contexte, *w, w);
        d->L(2)->setText(w->DossierCourant().trimmed());
        d->show();
        return d;
    }

    void monter() { banc = std::make_unique<Banc>(); }
    void demonter()
    {
        // w is cleared too, so no test keeps using the window of the bench just reset.
        banc.reset();
        w = nullptr;
    }
};

} // namespace cofrelis::test
