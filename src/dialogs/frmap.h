#pragma once
#include "fenetrehabillee.h"

class QLabel;

namespace cofrelis {

class BoutonBascule;
class HoteGrille;

// The about box: a skinned frame whose header carries the application's title. Shown modal.
class FrmAP : public FenetreHabillee
{
    Q_OBJECT

public:
    FrmAP(Contexte &contexte, HoteGrille &hote, QWidget *parent = nullptr);

    void Im_Commande_Click();

    QLabel *L(int) const { return m_titre; }
    BoutonBascule *Im_Commande() const { return m_fermer; }

protected:
    void finDeplacement() override;

private:
    HoteGrille &m_hote;
    QLabel *m_titre = nullptr;
    BoutonBascule *m_fermer = nullptr;
};

} // namespace cofrelis
