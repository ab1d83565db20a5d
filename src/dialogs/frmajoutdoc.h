#pragma once
#include "fenetrehabillee.h"

#include <QList>

class QCalendarWidget;
class QLabel;
class QLineEdit;

namespace cofrelis {

class BoutonBascule;
class HoteGrille;
class PieceSkin;

// Adds one document to the folder of the main grid's current row: eight fields typed in clear
// (the two dates picked from a calendar panel) and an icon. OK gives the document a new number,
// stores its fields enciphered and reloads the main grid; when another program deleted the folder,
// it stores nothing and stays open with what was typed. Shown modal by the main window, which
// presets the folder's name (L(2)) first.
class FrmAjoutDoc : public FenetreHabillee
{
    Q_OBJECT

public:
    FrmAjoutDoc(Contexte &contexte, HoteGrille &hote, QWidget *parent = nullptr);
    ~FrmAjoutDoc() override;

    // The dialog's tag: the number of the icon chosen, empty until one is.
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    static int ChercherNouveauNumDocument();

    // --- Handlers (the platform's events call them; tests call them directly) -------------
    void OK_Click();
    void MIcone_Click();
    void Im_Commande_Click();
    void Saisie_GotFocus(int Index);
    void Calendrier_Click();
    void RendrePanneauVisible(bool visible);

    // --- Controls ----------------------------------------------------------------------------
    QLineEdit *Saisie(int index) const { return m_saisies.value(index); }
    QLabel *Libelle(int index) const { return m_libelles.value(index); }
    QLabel *L(int index) const;
    PieceSkin *Fond(int index) const { return index == 1 ? m_fond1 : m_fond2; }
    PieceSkin *FondBleu() const { return piece(Piece::Fond); }
    PieceSkin *EnteteB() const { return piece(Piece::Bas); }
    PieceSkin *PanCal() const { return m_panCal; }
    QCalendarWidget *Calendrier() const { return m_calendrier; }
    // The date field the panel fills: 5 or 6; 0 before the panel was first shown.
    int PanCalTag() const { return m_panCalTag; }
    BoutonBascule *MIcone() const { return m_mIcone; }
    QLabel *Icone() const { return m_icone; }
    BoutonBascule *OK() const { return m_ok; }
    BoutonBascule *Im_Commande() const { return m_fermer; }

protected:
    void finDeplacement() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    HoteGrille &m_hote;
    QString m_tag;
    QList<QLineEdit *> m_saisies;
    QList<QLabel *> m_libelles;
    QLabel *m_titre = nullptr;
    QLabel *m_l0 = nullptr;
    QLabel *m_l2 = nullptr;
    PieceSkin *m_fond1 = nullptr;
    PieceSkin *m_fond2 = nullptr;
    PieceSkin *m_panCal = nullptr;
    QCalendarWidget *m_calendrier = nullptr;
    int m_panCalTag = 0;
    BoutonBascule *m_mIcone = nullptr;
    QLabel *m_icone = nullptr;
    BoutonBascule *m_ok = nullptr;
    BoutonBascule *m_fermer = nullptr;
    bool m_enCours = false;
    bool m_dossierDisparu = false; // its folder was found deleted: the grid is read again on closing
};

} // namespace cofrelis
