#pragma once
// A main grid made of a table, for readers of the grid tested without a widget.
#include "vuegrille.h"

#include <QList>
#include <QStringList>

namespace cofrelis::test {

class GrilleTableau : public VueGrille
{
public:
    // Rows 0 and 1 (title and headers) are there from the start.
    GrilleTableau() { m_lignes = {{false, {}}, {false, {}}}; }

    // A folder row: its label (one space, then the name) in column 1 and, as the grid repeats
    // it across the row, in columns 2 to 10.
    GrilleTableau &dossier(const QString &nom)
    {
        QStringList cellules(11, QLatin1Char(' ') + nom);
        cellules[0].clear();
        m_lignes.append({true, cellules});
        return *this;
    }
    // A document row: its eight fields in columns 3 to 10.
    GrilleTableau &document(const QStringList &champs)
    {
        QStringList cellules(3);
        cellules += champs;
        while (cellules.size() < 11)
            cellules.append(QString());
        m_lignes.append({false, cellules});
        return *this;
    }

    int RowCount() const override { return int(m_lignes.size()); }
    bool IsLigneParent(int ligne) const override
    {
        return ligne >= 0 && ligne < m_lignes.size() && m_lignes.at(ligne).dossier;
    }
    QString texte(int ligne, int colonne) const override
    {
        if (ligne < 0 || ligne >= m_lignes.size())
            return {};
        return m_lignes.at(ligne).cellules.value(colonne);
    }

private:
    struct Ligne
    {
        bool dossier;
        QStringList cellules;
    };
    QList<Ligne> m_lignes;
};

} // namespace cofrelis::test
