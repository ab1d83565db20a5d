#pragma once
#include <QTextBrowser>

namespace cofrelis {

// The preview of an export file. It shows the file a piece at a time, loading the next piece
// when the reader scrolls near the end, so that a file of any size shows at once. The HTML
// file is decoded from Windows-1252 and rendered; the others are shown as plain text. Nothing
// runs and nothing is loaded from outside: links, pictures and styles are not followed.
class ApercuExport : public QTextBrowser
{
    Q_OBJECT

public:
    explicit ApercuExport(QWidget *parent = nullptr);

    // Shows the file from its beginning (the platform's Navigate2).
    void Navigate2(const QString &chemin, bool html);
    QString fichier() const { return m_chemin; }
    // True once the whole file is shown.
    bool complet() const { return m_fin; }
    // Shows the next piece; false when the whole file is already shown.
    bool chargerSuite();

    QVariant loadResource(int type, const QUrl &nom) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void suiteSiNecessaire();

    QString m_chemin;
    bool m_html = false;
    qint64 m_position = 0;
    bool m_fin = true;
    bool m_suiteEnCours = false;
    QByteArray m_entete; // the HTML file's lines up to its table, repeated before each piece
};

} // namespace cofrelis
