/*
 * Lets the user type a folder name and, on OK, either creates a folder or stores the new name of
 * an existing one, then reloads the main grid and closes. Before showing it, the caller presets
 * the field and tag with definir and the mode with definirCreation. OK_Click chooses its path by
 * m_creation first, then by whether the tag parses as a number. Each write goes through
 * GarderEcriture, whose empty result keeps the dialog open with the name as typed. Every path past
 * the first check sets the OK toggle back to false.
 */
#include "frmajoutdossier.h"

#include "boutonbascule.h"
#include "champs.h"
#include "espaces.h"
#include "garde.h"
#include "hotegrille.h"
#include "donnees.h"
#include "lecturemycoolgrid.h"
#include "operationsgrille.h"
#include "piecesdialogue.h"
#include "pieceskin.h"
#include "reglages.h"
#include "textes.h"
#include "textesprincipale.h"

#include <QLabel>
#include <QLineEdit>

namespace cofrelis {

namespace {

constexpr double Largeur = 3840;
constexpr double Hauteur = 2430;

} // namespace

FrmAjoutDossier::FrmAjoutDossier(Contexte &contexte, HoteGrille &hote, QWidget *parent)
    : FenetreHabillee(contexte, parent), m_hote(hote)
{
    setObjectName(QStringLiteral("FrmAjoutDossier"));
    setWindowTitle(QString::fromLatin1(TitreApplication));
    creerPiecesDialogue(Largeur, Hauteur);
    habillerCadre();

    m_titre = ajouterTitre(Res(969));
    m_fermer = ajouterBoutonFermer();
    connect(m_fermer, &QAbstractButton::clicked, this, &FrmAjoutDossier::Im_Commande_Click);

    m_fond1 = PanneauImageGrille(*this, m_hote, 0, 240, 600, 3360, 330);
    m_fond1->setObjectName(QStringLiteral("Fond1"));
    m_l0 = ajouterLibelle(m_fond1, Res(123), 120, 45, true);
    m_l0->setObjectName(QStringLiteral("L0"));
    ColorerLibelle(m_l0, contexte.reglages, Reglages::CouleurTitre);

    m_fond2 = PanneauImageGrille(*this, m_hote, 2, 240, 930, 3360, 480);
    m_fond2->setObjectName(QStringLiteral("Fond2"));
    m_saisie = new QLineEdit(m_fond2);
    m_saisie->setObjectName(QStringLiteral("Saisie"));
    m_saisie->setFont(police(8));
    // No more of a name can be typed or pasted than the store keeps; the bottom strip says so.
    LimiterChamp(m_saisie, [this](const QString &texte) { EnteteB()->definirTexte(texte); }, LimiteChamp::NomDossier);
    placer(m_saisie, 120, 90, 3120, 300);

    m_ok = CreerBoutonOk(*this, 1372, 1530);
    connect(m_ok, &QAbstractButton::clicked, this, &FrmAjoutDossier::OK_Click);
    associerEntreeOk(m_saisie, m_ok, [this] { OK_Click(); });
    setTabOrder(m_saisie, m_ok);

    habillerFond();
    m_saisie->setFocus();
}

void FrmAjoutDossier::definir(const QString &nom, const QString &numDossier)
{
    m_saisie->setText(nom);
    m_tag = numDossier;
}

void FrmAjoutDossier::OK_Click()
{
    // Acts only while the OK toggle is down; a click that leaves it up does nothing.
    if (!m_ok->Value())
        return;
    // A name of spaces only counts as empty: the user is told, focus returns to the field and
    // nothing is stored.
    if (TrimSpaces(m_saisie->text()).isEmpty()) {
        contexte().ui.informer(this, Res(971));
        m_saisie->setFocus();
        m_ok->setValue(false);
        return;
    }
    bool ok = false;
    // Example: a tag of " 12 " gives 12 with ok true; an empty or non-numeric tag leaves ok false,
    // so in rename mode nothing is stored, yet the dialog still closes.
    const int numDossier = m_tag.trimmed().toInt(&ok);
    // While the base stays in use and the user gives up, the dialog stays with the name typed.
    if (m_creation) {
        // Creation ignores the tag's number and uses the current account and session keys. The
        // lambda returns nothing, so the only check is whether GarderEcriture gave a result.
        if (!GarderEcriture(contexte().ui, this, [&] {
                CreerDossier(contexte().session.NumCompteCourant, m_saisie->text(), &contexte().session.Cles);
            })) {
            m_ok->setValue(false);
            return;
        }
        m_hote.rechargerGrille();
    } else if (ok) {
        const LectureMyCoolGrid grille(*m_hote.MG());
        const auto issue = GarderEcriture(contexte().ui, this, [&] {
            return EnregistrerDossier(contexte().session, grille, m_saisie->text(), numDossier);
        });
        // No result means the user gave up while the base stayed in use.
        if (!issue) {
            m_ok->setValue(false);
            return;
        }
        // The folder shown is gone or renamed: nothing stored, and the grid shows the file as it is now.
        if (*issue == IssueEcriture::Refusee)
            contexte().ui.message(this, TexteDossierChangeAilleurs(), ServiceUi::Boutons::Ok, ServiceUi::Icone::Erreur);
        // Reloaded whether the name was stored or refused, so the grid matches the file either
        // way.
        m_hote.rechargerGrille();
    }
    m_ok->setValue(false);
    decharger();
}

void FrmAjoutDossier::Im_Commande_Click()
{
    decharger();
}

void FrmAjoutDossier::finDeplacement()
{
    // Once the dialog has been moved, the main grid redraws.
    m_hote.MG()->setRedraw(true);
}

} // namespace cofrelis
