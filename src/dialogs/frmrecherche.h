#pragma once
#include "fenetrehabillee.h"
#include "recherche.h"

class QLabel;
class QLineEdit;
class QListView;
class QRadioButton;

namespace cofrelis {

class BoutonBascule;
class HoteGrille;
class ModeleTrouvailles;

// Finds folders by name or documents by title in the main grid (what the grid holds,
// deciphered), and selects a found row there on a double click. Shown modal by the main
// window; every display starts anew.
class FrmRecherche : public FenetreHabillee
{
    Q_OBJECT

public:
    FrmRecherche(Contexte &contexte, HoteGrille &hote, QWidget *parent = nullptr);

    void OInterface_Click(int Index);
    void Liste_DblClick();
    void Im_Commande_Click();

    QLineEdit *Saisie() const { return m_saisie; }
    QRadioButton *OptRec(int index) const { return index == 0 ? m_optDossier : m_optDocument; }
    BoutonBascule *OInterface(int) const { return m_valider; }
    QLabel *L(int index) const { return index == 0 ? m_l0 : m_titre; }
    QListView *Liste() const { return m_liste; }
    // The entries of the list, in its order.
    const QList<Trouvaille> &entrees() const;

protected:
    void finDeplacement() override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    HoteGrille &m_hote;
    QLineEdit *m_saisie = nullptr;
    QRadioButton *m_optDossier = nullptr;
    QRadioButton *m_optDocument = nullptr;
    BoutonBascule *m_valider = nullptr;
    QLabel *m_l0 = nullptr;
    QLabel *m_titre = nullptr;
    QListView *m_liste = nullptr;
    ModeleTrouvailles *m_modele = nullptr;
    BoutonBascule *m_fermer = nullptr;
    bool m_fermerAuRelachement = false; // chosen by a double click whose button is still down
};

} // namespace cofrelis
