#pragma once
// What the tests of the main window's editors and toolbar commands share: the small account's
// window shown and active, its document rows by title, typing into an editor, another window
// taking the activation and the grid as the user sees it.
#include "bancprincipale.h"
#include "frappe.h"

#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

namespace cofrelis::test {

struct PosteCommandes
{
    std::unique_ptr<Banc> banc;
    frmMain *w = nullptr;

    void ouvrir()
    {
        w = banc->ouvrirPetitCompte();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    int ligneDe(const QString &titre) const { return banc->ligne(3, titre); }
    void editer(const QString &titre) { banc->editer(titre); }
    void focaliser(int index) { banc->focaliser(index); }
    // Another window of the program takes the activation (a modal dialog, the task bar...): the
    // editor being typed in keeps this window's focus without holding the keyboard.
    std::unique_ptr<QWidget> activerAutreFenetre()
    {
        auto autre = std::make_unique<QWidget>();
        autre->resize(200, 100);
        autre->show();
        autre->activateWindow();
        if (!QTest::qWaitForWindowActive(autre.get()))
            return nullptr;
        return autre;
    }
    void taper(int index, const QString &texte)
    {
        focaliser(index);
        w->Saisie(index)->selectAll();
        QTest::keyClick(w->Saisie(index), Qt::Key_Delete);
        Frapper(w->Saisie(index), texte);
    }
    // What the grid shows, row by row: every cell's text, the row's height, folder or not.
    QStringList etatGrille() const
    {
        QStringList etat;
        MyCoolGrid *g = banc->grille();
        for (int r = 0; r < g->RowCount; ++r) {
            QStringList ligne;
            int l = 0, haut = 0, h = 0;
            for (int c = 0; c < 20; ++c)
                ligne << g->GetColumnInfos(r, c, l, haut, h);
            ligne << QString::number(h) << (g->IsLigneParent(r) ? g->GetParentEtat(r) : QStringLiteral("-"));
            etat << ligne.join(QLatin1Char('|'));
        }
        etat << QStringLiteral("courante %1").arg(g->CurrentRow);
        return etat;
    }
    void commencer() { banc = std::make_unique<Banc>(); }
    void finir()
    {
        banc.reset();
        w = nullptr;
    }
};

} // namespace cofrelis::test
