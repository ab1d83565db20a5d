#pragma once
#include "fenetrehabillee.h"

class QLabel;
class QLineEdit;

namespace cofrelis {

class BoutonBascule;
class HoteGrille;
class PieceSkin;

// Names a folder: creates it, or renames the current one. The main window decides which by
// what it presets (definir) before the modal display: an empty name and a new folder number,
// or the folder's name and number. OK stores the name as typed and reloads the main grid.
class FrmAjoutDossier : public FenetreHabillee
{
    Q_OBJECT

public:
    FrmAjoutDossier(Contexte &contexte, HoteGrille &hote, QWidget *parent = nullptr);

    // The name field's text and its tag, the folder number as text.
    void definir(const QString &nom, const QString &numDossier);
    // A new folder: OK creates it under the next free number, taken when it is stored (the tag's
    // number unless another program took it meanwhile).
    void definirCreation(bool creation) { m_creation = creation; }

    void OK_Click();
    void Im_Commande_Click();

    QLineEdit *Saisie() const { return m_saisie; }
    QString SaisieTag() const { return m_tag; }
    QLabel *L(int index) const { return index == 0 ? m_l0 : m_titre; }
    PieceSkin *Fond(int index) const { return index == 1 ? m_fond1 : m_fond2; }
    BoutonBascule *OK() const { return m_ok; }
    BoutonBascule *Im_Commande() const { return m_fermer; }
    PieceSkin *EnteteB() const { return piece(Piece::Bas); }

protected:
    void finDeplacement() override;

private:
    HoteGrille &m_hote;
    QLineEdit *m_saisie = nullptr;
    QString m_tag;
    bool m_creation = false;
    QLabel *m_titre = nullptr;
    QLabel *m_l0 = nullptr;
    PieceSkin *m_fond1 = nullptr;
    PieceSkin *m_fond2 = nullptr;
    BoutonBascule *m_ok = nullptr;
    BoutonBascule *m_fermer = nullptr;
};

} // namespace cofrelis
