/*
 * Drives the login dialog and the change-password dialog against a database file under a temporary
 * folder. A scripted UI service records each message it is asked to show and answers from a list
 * the test sets. A navigation stub counts which window would come next. Each test builds an
 * Environnement whose Contexte joins the service, the stub and minimal hashing limits, writes
 * accounts straight into the database, then types, clicks or emits signals on a dialog. It then
 * checks the messages, the session fields, the stored hashes and the saved last login. init
 * recreates the database and clears the saved login before every test, so no test depends on
 * another.
 */
#include "application.h"
#include "boutonbascule.h"
#include "chiffre.h"
#include "donnees.h"
#include "dossierprogramme.h"
#include "frmlogin.h"
#include "frmmodiflogin.h"
#include "motdepasse.h"
#include "quitter.h"
#include "reglages.h"
#include "textes.h"
#include "twips.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>

using namespace cofrelis;

namespace {

// Counts calls instead of switching windows; tests read principale to tell whether a login reached
// the main window (1) or not (0).
class NavigationTest : public Navigation
{
public:
    int principale = 0;
    int login = 0;
    void afficherPrincipale() override { ++principale; }
    void afficherLogin() override { ++login; }
};

// The scripted service, with a hook that runs while a message box is up (as if the user
// clicked or pressed keys meanwhile).
class UiAvecCrochet : public ServiceUiScripte
{
public:
    // Set by a test just before the action that raises a message; runs once, while that message is
    // up.
    std::function<void()> pendantMessage;

    Reponse message(QWidget *parent, const QString &texte, Boutons boutons, Icone icone) override
    {
        if (pendantMessage) {
            // Cleared by std::exchange before it runs, so it fires for a single message, and a
            // message raised from inside the hook does not run it again.
            auto crochet = std::exchange(pendantMessage, nullptr);
            crochet();
        }
        // The hook runs before the scripted answer is taken, so its clicks and keys reach the
        // dialog while it is still waiting on the message.
        return ServiceUiScripte::message(parent, texte, boutons, icone);
    }
};

// ui and navigation are declared before contexte, which takes ui in its constructor; members are
// built in declaration order, so both exist when contexte is built.
struct Environnement
{
    UiAvecCrochet ui;
    NavigationTest navigation;
    Contexte contexte{ui};

    Environnement()
    {
        contexte.navigation = &navigation;
        // Minimal limits keep hashing quick; saisiePendantLEssaiSilencieux hashes at the
        // interactive cost on purpose, to get a slow check.
        contexte.limites = LimitesHachage::minimales();
    }
};

// Writes an account straight into the database with a hash at the minimal cost, without going
// through either dialog.
void creerCompte(int numero, const QString &login, const QString &pass)
{
    Base b = OuvrirBase();
    AjouterCompte(b, numero, login, HacherMotDePasse(pass, LimitesHachage::minimales()));
}

QList<Compte> comptes()
{
    Base b = OuvrirBase();
    return ListeComptes(b);
}

QString hachageDe(const QString &login)
{
    Base b = OuvrirBase();
    // Dereferences CompteParLogin's result, so the login must belong to an existing account.
    return CompteParLogin(b, login)->Pass;
}

void taper(QWidget *w, const QString &texte)
{
    // Accented characters go as text events (keyClicks aborts on them).
    for (QChar c : texte) {
        QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        // sendEvent delivers at once, so the box already holds each character when taper returns;
        // each press carries the character as text and no key code.
        QApplication::sendEvent(w, &appui);
    }
}

void remplacer(QLineEdit *champ, const QString &texte)
{
    // Everything is selected first, so the typed text replaces it; an empty replacement is one
    // Backspace over the selection, which empties the box.
    champ->selectAll();
    if (texte.isEmpty())
        QTest::keyClick(champ, Qt::Key_Backspace);
    else
        taper(champ, texte);
}

// The change-password dialog as the main window shows it, for the account logged in as `login`.
QPointer<FrmModifLogin> afficherModif(Environnement &e, const QString &login, const QString &pass)
{
    // The session is filled before the dialog is built, so the dialog finds the login and the
    // current password; its Login box then shows this login.
    e.contexte.session.LoginCourant = login;
    e.contexte.session.definirPassCourant(pass);
    // Kept in a QPointer, so tests can see the dialog delete itself after a change or a close.
    QPointer<FrmModifLogin> f = new FrmModifLogin(e.contexte);
    f->show();
    return f;
}

// The login and the password typed in the login dialog, as the user does.
void saisir(FrmLogin *f, const QString &login, const QString &pass)
{
    // setEditText puts the text in the combo box without emitting activated, unlike the tests that
    // pick an entry and emit it by hand.
    f->Login()->setEditText(login);
    taper(f->Pass(), pass);
}

// Brings the window to the front; false when it never became the active one.
bool activer(QWidget *fenetre)
{
    fenetre->activateWindow();
    return QTest::qWaitForWindowActive(fenetre);
}

// Moves into the box as a row of the tests says: "tab" is Tab pressed in `avant`; "clic fin" a
// click near the box's end, "clic début" near its start, anything else a click in its middle.
void entrerDans(QLineEdit *champ, const QString &comment, QWidget *avant = nullptr)
{
    // With "tab", `avant` must be given: the focus is put there and Tab moves it on along the
    // focus chain.
    if (comment == QLatin1String("tab")) {
        avant->setFocus();
        QTest::keyClick(avant, Qt::Key_Tab);
        return;
    }
    // The clicks land 3 pixels from either end at mid-height, so the cursor falls at the text's
    // end or start; any other word clicks the box's centre.
    const int milieu = champ->height() / 2;
    const QPoint ou = comment == QLatin1String("clic fin")     ? QPoint(champ->width() - 3, milieu)
                      : comment == QLatin1String("clic début") ? QPoint(3, milieu)
                                                               : champ->rect().center();
    QTest::mouseClick(champ, Qt::LeftButton, {}, ou);
}

void apercu(QWidget *w, const QString &nom)
{
    // A picture is written only when COFRELIS_APERCUS names a folder; otherwise nothing is saved.
    const QString dossier = qEnvironmentVariable("COFRELIS_APERCUS");
    if (!dossier.isEmpty())
        w->grab().save(dossier + QLatin1Char('/') + nom);
}

// Turns message numbers into their texts with Res, so res({103, 103}) is what e.ui.textes() holds
// after two messages of number 103.
QStringList res(std::initializer_list<int> numeros)
{
    QStringList t;
    for (int n : numeros)
        t.append(Res(n));
    return t;
}

} // namespace

class TstLoginDialogues : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dossier;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dossier.isValid());
        // COFRELIS_HOME is set and its folder made before any test runs, and user-scope INI
        // settings are moved into the same temporary folder.
        qputenv("COFRELIS_HOME", QDir(m_dossier.path()).filePath(QStringLiteral("programme")).toUtf8());
        QDir().mkpath(QDir(m_dossier.path()).filePath(QStringLiteral("programme")));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QDir(m_dossier.path()).filePath(QStringLiteral("reglages")));
    }

    void init()
    {
        // Every test starts from a new database and no saved last login, so accounts and the
        // preselection of one test never reach the next.
        QFile::remove(cheminBase());
        CreerBase(cheminBase(), QStringLiteral("Tegrin"), IconesNouvelleBase());
        Reglages().supprimer(QStringLiteral("Login"), QStringLiteral("Username"));
    }

    // --- Places of both dialogs, in twips --------------------------------------------------

    void places_data()
    {
        QTest::addColumn<bool>("modif");
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QRect>("attendu"); // left, top, width, height in twips, within the window
        // Each row is named after its dialog and control; the rectangle is in twips and goes
        // through RectPixels before the comparison, e.g. 3840 by 2940 twips for the login window.
        auto ligne = [](bool modif, const char *nom, int g, int h, int l, int ht) {
            QTest::addRow("%s %s", modif ? "FrmModifLogin" : "FrmLogin", nom) << modif << QString::fromLatin1(nom)
                                                                                 << QRect(g, h, l, ht);
        };
        ligne(false, "fenetre", 0, 0, 3840, 2940);
        ligne(false, "Login", 480, 920, 2800, 315);
        ligne(false, "Pass", 480, 1600, 2800, 285);
        ligne(false, "OK", 1320, 1970, 1095, 500);
        ligne(false, "Im_Commande", 3430, 30, 300, 300);
        ligne(false, "Fond(1)", 480, 640, 2800, 345);
        ligne(false, "Fond(2)", 480, 1320, 2800, 345);
        ligne(true, "fenetre", 0, 0, 3840, 3705);
        ligne(true, "Login", 480, 850, 2800, 285);
        ligne(true, "Pass", 480, 1620, 2800, 285);
        ligne(true, "Pass2", 480, 2310, 2800, 285);
        ligne(true, "OK", 1320, 2720, 1095, 465);
        ligne(true, "Im_Commande", 3430, 30, 300, 300);
        ligne(true, "Fond(1)", 480, 550, 2800, 345);
        ligne(true, "Fond(2)", 480, 1320, 2800, 345);
        ligne(true, "Fond(5)", 480, 2040, 2800, 345);
    }

    void places()
    {
        QFETCH(bool, modif);
        QFETCH(QString, controle);
        QFETCH(QRect, attendu);
        Environnement e;
        e.contexte.session.ModeLogin = 1; // nothing tried at load
        e.contexte.session.LoginCourant = QStringLiteral("jean");
        std::unique_ptr<FenetreHabillee> f;
        if (modif)
            f = std::make_unique<FrmModifLogin>(e.contexte);
        else
            f = std::make_unique<FrmLogin>(e.contexte);
        // The caption panels are known by the caption they carry: L(3), L(2), L(0).
        const QHash<QString, QString> legendes{{QStringLiteral("Fond(1)"), QStringLiteral("L3")},
                                               {QStringLiteral("Fond(2)"), QStringLiteral("L2")},
                                               {QStringLiteral("Fond(5)"), QStringLiteral("L0")}};
        // Panels are found as the parent of the label carrying their caption; the window itself is
        // taken at (0, 0), and other controls are mapped into its coordinates.
        QWidget *w = f.get();
        if (legendes.contains(controle))
            w = f->findChild<QLabel *>(legendes.value(controle))->parentWidget();
        else if (controle != QLatin1String("fenetre"))
            w = f->findChild<QWidget *>(controle);
        QVERIFY(w);
        const QRect dansFenetre(w == f.get() ? QPoint() : w->mapTo(f.get(), QPoint()), w->size());
        QCOMPARE(dansFenetre, RectPixels(attendu.x(), attendu.y(), attendu.width(), attendu.height()));
    }

    // --- Login dialog --------------------------------------------------------------------

    void premierDemarrage_data()
    {
        QTest::addColumn<QString>("validation");
        QTest::newRow("Entrée dans Login") << "login";
        QTest::newRow("Entrée dans Pass") << "pass";
        QTest::newRow("OK") << "ok";
    }

    // With no account and no scripted answer, the first validation asks a Yes/No question and
    // creates account 1; the second, with the same texts, logs in, saves the login and deletes the
    // dialog. Each row validates by a different way.
    void premierDemarrage()
    {
        QFETCH(QString, validation);
        Environnement e;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        QVERIFY(f);
        // No account, so the list is empty and nothing is selected: no message and no silent
        // attempt at start.
        QCOMPARE(f->Login()->count(), 0);
        QCOMPARE(f->Login()->currentIndex(), -1);
        QVERIFY(e.ui.messages.isEmpty());
        QCOMPARE(f->Titre()->text(), Res(102));

        taper(f->Login(), QStringLiteral("jean"));
        taper(f->Pass(), QStringLiteral("Secret é 1"));
        auto valider = [&] {
            if (validation == QLatin1String("login"))
                QTest::keyClick(f->Login(), Qt::Key_Return);
            else if (validation == QLatin1String("pass"))
                QTest::keyClick(f->Pass(), Qt::Key_Return);
            else
                QTest::mouseClick(f->OK(), Qt::LeftButton);
        };
        valider();
        // The first validation only creates: one Yes/No message, account 1 named "jean" and added
        // to the list, but principale still 0 and no current account.
        QCOMPARE(e.ui.textes(), res({104}));
        QCOMPARE(e.ui.messages.first().boutons, ServiceUi::Boutons::OuiNon);
        QCOMPARE(f->NumCompteValide(), 1);
        const QList<Compte> c = comptes();
        QCOMPARE(c.size(), 1);
        QCOMPARE(c.first().NumCompte, 1);
        QCOMPARE(c.first().Login, QStringLiteral("jean"));
        QCOMPARE(f->Login()->count(), 1);
        QCOMPARE(f->Login()->itemText(0), QStringLiteral("jean"));
        QCOMPARE(e.navigation.principale, 0); // created, not logged in
        QCOMPARE(e.contexte.session.NumCompteCourant, 0);
        QVERIFY(!f->OK()->Value());

        valider();
        // Still one message: the second validation of the same texts logs in without asking
        // anything more.
        QCOMPARE(e.ui.messages.size(), 1);
        QCOMPARE(e.navigation.principale, 1);
        QCOMPARE(e.contexte.session.NumCompteCourant, 1);
        QCOMPARE(e.contexte.session.LoginCourant, QStringLiteral("jean"));
        QCOMPARE(e.contexte.session.PassCourant(), QStringLiteral("Secret é 1"));
        QCOMPARE(Reglages().lire(QStringLiteral("Login"), QStringLiteral("Username")), QStringLiteral("jean"));
        // qWait(0) lets queued work run, and flushing DeferredDelete by hand deletes the dialog,
        // so the QPointer becomes null.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull()); // unloaded
    }

    void leChampPassNeGardeNiLeMotDePasseNiSaFormeChiffree()
    {
        Environnement e;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        const QString pass = QStringLiteral("azerty123");
        taper(f->Login(), QStringLiteral("paul"));
        taper(f->Pass(), pass);
        QTest::mouseClick(f->OK(), Qt::LeftButton);
        const QString stocke = hachageDe(QStringLiteral("paul"));
        // The stored value is an argon2id hash; it holds neither the password nor its Crypter
        // form, yet it verifies against the password.
        QVERIFY(stocke.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(!stocke.contains(pass));
        QVERIFY(!stocke.contains(Crypter(pass)));
        QVERIFY(VerifierMotDePasse(stocke, pass));
        // Salted: the same password for another account gives another hash.
        creerCompte(2, QStringLiteral("luc"), pass);
        QVERIFY(hachageDe(QStringLiteral("luc")) != stocke);
        delete f;
    }

    // The silent attempt (a slow password check) runs once the dialog has been painted.
    void essaiSilencieuxApresLaPremierePeinture()
    {
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Reglages().ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("jean"));
        Environnement e;
        // An application-wide filter sees the events of every widget; the first Paint of any
        // widget in a FrmLogin window records the password box's text at that moment.
        struct Espion : QObject
        {
            int peintures = 0;
            QString passALaPremiere;
            bool eventFilter(QObject *o, QEvent *ev) override
            {
                auto *w = qobject_cast<QWidget *>(o);
                auto *f = w ? qobject_cast<FrmLogin *>(w->window()) : nullptr;
                // peintures++ == 0 compares before adding, so only the first paint records, while
                // every later paint is still counted.
                if (f && ev->type() == QEvent::Paint && peintures++ == 0)
                    passALaPremiere = f->Pass()->text();
                return false;
            }
        } espion;
        // Installed only around Afficher, so it watches that call alone; the filter returns false,
        // so events carry on as usual.
        qApp->installEventFilter(&espion);
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        qApp->removeEventFilter(&espion);
        QVERIFY(f);
        QVERIFY(espion.peintures > 0);
        // Empty at the first paint, then the placeholder once Afficher returns: the silent attempt
        // came after the first paint.
        QCOMPARE(espion.passALaPremiere, QString()); // not tried yet when first painted
        QCOMPARE(f->Pass()->text(), FrmLogin::Substitut());
        QCOMPARE(f->Login()->currentText(), QStringLiteral("jean"));
    }

    // The password typed and Enter pressed while the silent check of the empty password still
    // runs: the user's check waits for it, so that never two checks (and their memory) are
    // held at once, and the login succeeds.
    void unSeulControleALaFois()
    {
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Reglages().ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("jean"));
        Environnement e;
        struct Controles
        {
            std::mutex m;
            std::condition_variable cv;
            // actifs counts checks running now, auPlus the highest value actifs reached,
            // silencieux the checks made with an empty password.
            int actifs = 0, auPlus = 0, silencieux = 0;
            bool libre = false; // the silent check may end
        } c;
        // Typed and Enter pressed on the interface thread while the silent check is held.
        // Dialogs earlier tests left behind are not this one.
        const QWidgetList avant = QApplication::topLevelWidgets();
        // Only the dialog that was not there before Afficher is typed into: the password replaced
        // by "abcd", then Enter.
        const auto saisie = [&avant] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *f = qobject_cast<FrmLogin *>(w); f && !avant.contains(w)) {
                    remplacer(f->Pass(), QStringLiteral("abcd"));
                    QTest::keyClick(f->Pass(), Qt::Key_Return);
                }
        };
        // Replaces the program's check. An empty password marks the silent check: it queues saisie
        // and blocks until libre. A non-empty one sets libre and wakes it. Either way the real
        // VerifierMotDePasse then runs, and actifs drops after it.
        e.contexte.verification.verifier = [&c, &saisie](const QString &hachage, const QString &pass) {
            {
                std::unique_lock<std::mutex> verrou(c.m);
                // auPlus keeps the peak of actifs, so 1 at the end means the two checks never
                // overlapped.
                c.auPlus = std::max(c.auPlus, ++c.actifs);
                if (pass.isEmpty()) {
                    ++c.silencieux;
                    // Queued, not called: saisie runs on the interface thread once its event loop
                    // turns again, while this check is held.
                    QMetaObject::invokeMethod(qApp, saisie, Qt::QueuedConnection);
                    // Held until the user's check either waits for it or runs beside it.
                    c.cv.wait(verrou, [&c] { return c.libre; });
                } else {
                    c.libre = true;
                    c.cv.notify_all();
                }
            }
            const bool ok = VerifierMotDePasse(hachage, pass);
            const std::lock_guard<std::mutex> verrou(c.m);
            --c.actifs;
            return ok;
        };
        // Frees the silent check when the user's check is about to wait for it; without this the
        // silent check would stay blocked and the wait would never end.
        e.contexte.verification.avantAttente = [&c] {
            const std::lock_guard<std::mutex> verrou(c.m);
            c.libre = true;
            c.cv.notify_all();
        };
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        QVERIFY(!f); // logged in while it was being shown
        // One silent check and a peak of 1: the user's check ran only after the silent one had
        // ended, and the login with "abcd" went through with no message.
        QCOMPARE(c.silencieux, 1);
        QCOMPARE(c.auPlus, 1);
        QCOMPARE(e.navigation.principale, 1);
        QCOMPARE(e.contexte.session.PassCourant(), QStringLiteral("abcd"));
        QVERIFY(e.ui.messages.isEmpty());
    }

    void derniereConnexionEssayeeEnSilence()
    {
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        creerCompte(2, QStringLiteral("marie"), QStringLiteral("un mot de passe bien plus long"));
        // The saved login "  Marie " matches "marie" despite the case and the spaces, so entry 1
        // is preselected and tried silently.
        Reglages().ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("  Marie "));
        Environnement e;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        QVERIFY(f);
        QCOMPARE(f->Login()->currentIndex(), 1);
        QCOMPARE(f->Login()->currentText(), QStringLiteral("marie"));
        QVERIFY(e.ui.messages.isEmpty());
        // A fixed placeholder, whatever the password's length.
        QCOMPARE(f->Pass()->text(), QStringLiteral("********"));
        QCOMPARE(e.navigation.principale, 0);
        QVERIFY(!f->OK()->Value());

        // Getting the focus selects the placeholder, so that typing replaces it.
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(f->Pass(), &focus);
        QCOMPARE(f->Pass()->selectedText(), f->Pass()->text());

        // Picking the other entry: silent again, the same placeholder.
        f->Login()->setCurrentIndex(0);
        Q_EMIT f->Login()->activated(0);
        QCOMPARE(f->Pass()->text(), QStringLiteral("********"));
        QVERIFY(e.ui.messages.isEmpty());
        apercu(f, QStringLiteral("frmlogin.png"));
        delete f;
    }

    void leSubstitutNEstJamaisCompare()
    {
        // Even for the one password that looks like it, the placeholder does not log in.
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("********"));
        Environnement e;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        QCOMPARE(f->Pass()->text(), FrmLogin::Substitut());
        // Enter with the placeholder still there is refused with message 103, even though its text
        // equals the stored password.
        QTest::keyClick(f->Pass(), Qt::Key_Return);
        QCOMPARE(e.ui.textes(), res({103}));
        QCOMPARE(e.navigation.principale, 0);
        // Typed by the user, it is a password like any other.
        remplacer(f->Pass(), QStringLiteral("********"));
        QTest::keyClick(f->Pass(), Qt::Key_Return);
        QCOMPARE(e.navigation.principale, 1);
        QCOMPARE(e.contexte.session.PassCourant(), QStringLiteral("********"));
    }

    void premiereToucheRemplaceLeSubstitut_data()
    {
        QTest::addColumn<QString>("entree"); // how the box gets the focus and the text
        QTest::newRow("clic au milieu") << "clic";
        QTest::newRow("clic à la fin") << "clic fin";
        QTest::newRow("tabulation") << "tab";
        QTest::newRow("collé par le menu") << "menu";
    }

    void premiereToucheRemplaceLeSubstitut()
    {
        QFETCH(QString, entree);
        // The password contains a star, as the placeholder does, and must still come out exactly
        // as typed.
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("ab*d"));
        Environnement e;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        // The window must be active for clicks and Tab to move the focus.
        QVERIFY(activer(f));
        QCOMPARE(f->Pass()->text(), FrmLogin::Substitut());
        QLineEdit *pass = f->Pass();
        entrerDans(pass, entree, f->Login());
        QTRY_VERIFY(pass->hasFocus());
        // The "menu" row inserts the text at once, with no key events, as a paste does; the other
        // rows type it key by key.
        if (entree == QLatin1String("menu"))
            pass->insert(QStringLiteral("ab*d")); // what the context menu's paste does
        else
            QTest::keyClicks(pass, QStringLiteral("ab*d"));
        // Whichever way the box was entered, the first input replaced the whole placeholder
        // instead of adding to it.
        QCOMPARE(pass->text(), QStringLiteral("ab*d"));
        QTest::keyClick(pass, Qt::Key_Return);
        QVERIFY(e.ui.messages.isEmpty());
        QCOMPARE(e.navigation.principale, 1);
        QCOMPARE(e.contexte.session.PassCourant(), QStringLiteral("ab*d"));
    }

    void effacerApresUnClicVideLaCase()
    {
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        QVERIFY(activer(f));
        entrerDans(f->Pass(), QStringLiteral("clic"));
        // After a click, one Backspace removes the whole placeholder, not a single star.
        QTest::keyClick(f->Pass(), Qt::Key_Backspace);
        QCOMPARE(f->Pass()->text(), QString());
        // The placeholder gone, keys are ordinary typing again.
        QTest::keyClicks(f->Pass(), QStringLiteral("abc"));
        // "abc", Left, then Backspace removes the b: the box edits normally again, giving "ac".
        QTest::keyClick(f->Pass(), Qt::Key_Left);
        QTest::keyClick(f->Pass(), Qt::Key_Backspace);
        QCOMPARE(f->Pass()->text(), QStringLiteral("ac"));
        delete f;
    }

    void leSubstitutNeDevientPasUnMotDePasse()
    {
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        QCOMPARE(f->Pass()->text(), FrmLogin::Substitut());
        // A new login with the placeholder still in Pass: creation is asked (104) and then refused
        // with 105, and no account is made.
        f->Login()->setEditText(QStringLiteral("nouveau"));
        QTest::mouseClick(f->OK(), Qt::LeftButton);
        QCOMPARE(e.ui.textes(), res({104, 105}));
        QCOMPARE(comptes().size(), 1);
        delete f;
    }

    void motDePasseVideOuvreALaSelection_data()
    {
        QTest::addColumn<bool>("auDemarrage");
        QTest::newRow("au démarrage") << true;
        QTest::newRow("choisi dans la liste") << false;
    }

    // An account with an empty password logs in as soon as it is selected, whether it is
    // preselected at start or picked from the list.
    void motDePasseVideOuvreALaSelection()
    {
        QFETCH(bool, auDemarrage);
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        creerCompte(2, QStringLiteral("vide"), QString());
        Reglages().ecrire(QStringLiteral("Login"), QStringLiteral("Username"),
                          auDemarrage ? QStringLiteral("vide") : QStringLiteral("jean"));
        Environnement e;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        if (auDemarrage) {
            QVERIFY(f.isNull()); // the main window came up before the dialog was ever shown
        } else {
            QVERIFY(f);
            QCOMPARE(e.navigation.principale, 0);
            f->Login()->setCurrentIndex(1);
            Q_EMIT f->Login()->activated(1);
        }
        QVERIFY(e.ui.messages.isEmpty());
        QCOMPARE(e.navigation.principale, 1);
        QCOMPARE(e.contexte.session.NumCompteCourant, 2);
        QCOMPARE(e.contexte.session.LoginCourant, QStringLiteral("vide"));
        QVERIFY(e.contexte.session.PassCourant().isEmpty());
        QCOMPARE(Reglages().lire(QStringLiteral("Login"), QStringLiteral("Username")), QStringLiteral("vide"));
        // Deferred deletes are flushed by hand, so the QPointer shows the dialog gone in both
        // rows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
    }

    // An account whose stored hash asks for a huge cost: the silent attempt at start does not
    // compute it, and a typed password is answered with a message naming the account.
    void hachageDemesureJamaisCalcule_data()
    {
        QTest::addColumn<QString>("couts");
        QTest::newRow("passes") << QStringLiteral("m=8,t=4294967295,p=1");
        QTest::newRow("mémoire") << QStringLiteral("m=4194304,t=2,p=1");
    }

    void hachageDemesureJamaisCalcule()
    {
        QFETCH(QString, couts);
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        // Split on $: with the leading $, part 0 is empty, 1 the algorithm, 2 the version and 3
        // the cost parameters, which are swapped for the row's values before the hash is stored
        // again.
        QStringList parties = hachageDe(QStringLiteral("jean")).split(QLatin1Char('$'));
        parties[3] = couts;
        {
            Base b = OuvrirBase();
            ModifierPass(b, 1, parties.join(QLatin1Char('$')));
        }
        Reglages().ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("jean"));
        Environnement e;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        QVERIFY(f);
        QCOMPARE(f->Pass()->text(), FrmLogin::Substitut());
        QVERIFY(e.ui.messages.isEmpty());
        remplacer(f->Pass(), QStringLiteral("abcd"));
        QTest::mouseClick(f->OK(), Qt::LeftButton);
        // The message is built for the account and names it between French quotation marks; no
        // login follows.
        QCOMPARE(e.ui.textes(), QStringList{MessageHachageHorsLimites(QStringLiteral("jean"))});
        QVERIFY(e.ui.textes().at(0).contains(QStringLiteral("« jean »")));
        QCOMPARE(e.navigation.principale, 0);
        QCOMPARE(e.contexte.session.NumCompteCourant, 0);
        delete f;
    }

    // The silent check at start-up runs while the dialog keeps taking input: typing or Enter
    // meanwhile drops it, and an empty password left alone still logs in by itself.
    void saisiePendantLEssaiSilencieux_data()
    {
        QTest::addColumn<QString>("motDePasse"); // the account's master password
        QTest::addColumn<QString>("frappe");     // typed while the silent check runs
        QTest::addColumn<bool>("entree");        // then Enter, still during the check
        QTest::addColumn<bool>("connecte");      // logged in when the dialog's showing returns
        QTest::addColumn<QString>("texte");      // otherwise, the password box's text then
        // An empty password, left alone or with Enter, logs in by itself. Typing alone keeps the
        // text and no login. The right password typed and then Enter logs in through the user's
        // own check.
        QTest::newRow("vide, rien tapé") << QString() << QString() << false << true << QString();
        QTest::newRow("vide, tapé") << QString() << "abc" << false << false << "abc";
        QTest::newRow("vide, Entrée") << QString() << QString() << true << true << QString();
        QTest::newRow("mot de passe, tapé") << "abcd" << "abcd" << false << false << "abcd";
        QTest::newRow("mot de passe, tapé et Entrée") << "abcd" << "abcd" << true << true << QString();
    }

    void saisiePendantLEssaiSilencieux()
    {
        QFETCH(QString, motDePasse);
        QFETCH(QString, frappe);
        QFETCH(bool, entree);
        QFETCH(bool, connecte);
        QFETCH(QString, texte);
        {
            // The program's own cost, so that the check outlasts many turns of the event loop.
            Base b = OuvrirBase();
            AjouterCompte(b, 1, QStringLiteral("jean"), HacherMotDePasse(motDePasse, LimitesHachage::interactives()));
        }
        Environnement e;
        // Acts once the entry is selected and its check runs: the box still empty, no placeholder.
        int tours = 0;
        bool agi = false;
        QTimer pendant;
        // An interval of 0 fires on every turn of the event loop, which keeps turning while the
        // check runs, since the dialog takes input meanwhile.
        pendant.setInterval(0);
        connect(&pendant, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *f = qobject_cast<FrmLogin *>(w);
                if (!f || !f->isVisible() || f->connecte() || f->Login()->currentIndex() < 0 || !f->Pass()->text().isEmpty())
                    continue;
                ++tours;
                if (agi)
                    return;
                agi = true;
                taper(f->Pass(), frappe);
                if (entree)
                    QTest::keyClick(f->Pass(), Qt::Key_Return);
            }
        });
        pendant.start();
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        pendant.stop();
        QVERIFY(tours > 0); // the dialog took events while the check ran
        // A dialog already deleted counts as logged in.
        QCOMPARE(f.isNull() || f->connecte(), connecte);
        QCOMPARE(e.navigation.principale, connecte ? 1 : 0);
        if (connecte) {
            QVERIFY(e.ui.messages.isEmpty());
            QCOMPARE(e.contexte.session.PassCourant(), motDePasse);
            return;
        }
        // Neither the placeholder nor a login came over what was typed.
        QCOMPARE(f->Pass()->text(), texte);
        QVERIFY(e.ui.messages.isEmpty());
        QTest::keyClick(f->Pass(), Qt::Key_Return);
        // Enter afterwards logs in only when the typed text is the account's password; e.g. in
        // "vide, tapé", "abc" over an empty password gives 103 and no login.
        QCOMPARE(e.navigation.principale, texte == motDePasse ? 1 : 0);
        QCOMPARE(e.ui.textes(), texte == motDePasse ? QStringList() : res({103}));
        delete f;
    }

    void loginEnMajusculesAvecEspaces()
    {
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        e.contexte.session.ModeLogin = 1; // nothing preselected, nothing tried
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        QCOMPARE(f->Login()->currentIndex(), -1);
        // "  JEAN " finds account jean with spaces trimmed and case ignored, while the session and
        // the saved setting keep it as typed.
        saisir(f, QStringLiteral("  JEAN "), QStringLiteral("abcd"));
        QTest::keyClick(f->Pass(), Qt::Key_Return);
        QVERIFY(e.ui.messages.isEmpty());
        QCOMPARE(e.navigation.principale, 1);
        QCOMPARE(e.contexte.session.NumCompteCourant, 1);
        QCOMPARE(e.contexte.session.LoginCourant, QStringLiteral("  JEAN "));
        QCOMPARE(Reglages().lire(QStringLiteral("Login"), QStringLiteral("Username")), QStringLiteral("  JEAN "));
    }

    void preselectionSelonLeMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("dernier");
        QTest::addColumn<int>("attendu");
        QTest::addColumn<int>("titre");
        // Modes 0 and 2 select the first entry when the saved login is missing or unknown; mode 1
        // selects only the saved login's entry, and nothing without one. The title is Res 101 in
        // mode 1, Res 102 otherwise.
        QTest::newRow("mode 0, sans dernier login") << 0 << QString() << 0 << 102;
        QTest::newRow("mode 2, sans dernier login") << 2 << QString() << 0 << 102;
        QTest::newRow("mode 1, sans dernier login") << 1 << QString() << -1 << 101;
        QTest::newRow("mode 1, dernier login") << 1 << "marie" << 1 << 101;
        QTest::newRow("mode 0, dernier login inconnu") << 0 << "pierre" << 0 << 102;
    }

    void preselectionSelonLeMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, dernier);
        QFETCH(int, attendu);
        QFETCH(int, titre);
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        creerCompte(2, QStringLiteral("marie"), QStringLiteral("efgh"));
        Reglages().ecrire(QStringLiteral("Login"), QStringLiteral("Username"), dernier);
        Environnement e;
        e.contexte.session.ModeLogin = mode;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        QCOMPARE(f->Login()->count(), 2);
        QCOMPARE(f->Login()->currentIndex(), attendu);
        // The placeholder is shown exactly when an entry is selected.
        QCOMPARE(f->Pass()->text(), attendu >= 0 ? FrmLogin::Substitut() : QString());
        QCOMPARE(f->Titre()->text(), Res(titre));
        QVERIFY(e.ui.messages.isEmpty());
        delete f;
    }

    void troisMauvaisMotsDePasse()
    {
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        // Other case, a missing letter and a trailing space each fail, so the comparison is exact;
        // each refusal is one OK message with the Information icon, and the dialog stays open.
        for (const QString &essai : {QStringLiteral("ABCD"), QStringLiteral("abc"), QStringLiteral("abcd ")}) {
            remplacer(f->Pass(), essai);
            QTest::mouseClick(f->OK(), Qt::LeftButton);
        }
        QCOMPARE(e.ui.textes(), res({103, 103, 103}));
        for (const auto &m : e.ui.messages) {
            QCOMPARE(m.boutons, ServiceUi::Boutons::Ok);
            QCOMPARE(m.icone, ServiceUi::Icone::Information);
        }
        QCOMPARE(e.navigation.principale, 0);
        QCOMPARE(e.contexte.session.NumCompteCourant, 0);
        QCOMPARE(comptes().size(), 1);
        QVERIFY(f->isVisible());
        delete f;
    }

    // After a refused password the user types the next one: it replaces the refused one,
    // however the cursor came into the box.
    void apresUnRefusLaSaisieRemplace_data()
    {
        QTest::addColumn<QString>("entree");
        QTest::newRow("clic au milieu") << "clic";
        QTest::newRow("clic à la fin") << "clic fin";
        QTest::newRow("clic venu du login") << "login puis clic";
        QTest::newRow("sans clic") << "";
    }

    void apresUnRefusLaSaisieRemplace()
    {
        QFETCH(QString, entree);
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        QVERIFY(activer(f));
        QLineEdit *pass = f->Pass();
        // After the refused "faux", the box still holds it; the rows then differ only in how the
        // focus comes back.
        entrerDans(pass, QStringLiteral("clic"));
        QTest::keyClicks(pass, QStringLiteral("faux"));
        QTest::keyClick(pass, Qt::Key_Return);
        QCOMPARE(e.ui.textes(), res({103}));
        QCOMPARE(pass->text(), QStringLiteral("faux"));

        // "login puis clic" first moves the focus into the login box, then clicks back into Pass.
        if (entree.startsWith(QLatin1String("login"))) {
            QTest::mouseClick(f->Login()->lineEdit(), Qt::LeftButton);
            QTRY_VERIFY(f->Login()->lineEdit()->hasFocus());
        }
        if (entree.contains(QLatin1String("clic")))
            entrerDans(pass, entree);
        // In the row with no click, the focus is still in Pass after the refusal.
        QTRY_VERIFY(pass->hasFocus());
        QTest::keyClicks(pass, QStringLiteral("abcd"));
        // The typed text replaced the refused one entirely: "abcd", not "fauxabcd".
        QCOMPARE(pass->text(), QStringLiteral("abcd"));
        QTest::keyClick(pass, Qt::Key_Return);
        QCOMPARE(e.ui.textes(), res({103}));
        QCOMPARE(e.navigation.principale, 1);
        QCOMPARE(e.contexte.session.PassCourant(), QStringLiteral("abcd"));
    }

    // The refused password is still what the box holds: with another login it may open that
    // account, and it is never taken for the placeholder.
    void leMotDePasseRefuseResteUneValeur()
    {
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        creerCompte(2, QStringLiteral("marie"), QStringLiteral("faux"));
        Environnement e;
        e.contexte.session.ModeLogin = 1;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        saisir(f, QStringLiteral("jean"), QStringLiteral("faux"));
        QTest::keyClick(f->Pass(), Qt::Key_Return);
        QCOMPARE(e.ui.textes(), res({103}));
        // Only the login changes; Enter again uses the same "faux", which is marie's password, so
        // account 2 opens with no new message.
        f->Login()->setEditText(QStringLiteral("marie"));
        QTest::keyClick(f->Pass(), Qt::Key_Return);
        QCOMPARE(e.ui.textes(), res({103}));
        QCOMPARE(e.navigation.principale, 1);
        QCOMPARE(e.contexte.session.NumCompteCourant, 2);
    }

    // A click that brings the focus into the password box selects its text, as the focus by
    // the keyboard does: typing replaces it.
    void clicDansLeMotDePasseLeSelectionne()
    {
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        e.contexte.session.ModeLogin = 1; // nothing tried: no placeholder
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        QVERIFY(activer(f));
        QLineEdit *pass = f->Pass();
        entrerDans(pass, QStringLiteral("clic"));
        QTest::keyClicks(pass, QStringLiteral("zz"));
        QTest::mouseClick(f->Login()->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(f->Login()->lineEdit()->hasFocus());
        QTest::keyClicks(f->Login()->lineEdit(), QStringLiteral("jean"));
        // A click near the start would put the cursor there, yet coming into the box selects all
        // of "zz".
        entrerDans(pass, QStringLiteral("clic début"));
        QTRY_VERIFY(pass->hasFocus());
        QCOMPARE(pass->selectedText(), QStringLiteral("zz"));
        QTest::keyClicks(pass, QStringLiteral("abcd"));
        QCOMPARE(pass->text(), QStringLiteral("abcd"));
        QTest::keyClick(pass, Qt::Key_Return);
        QVERIFY(e.ui.messages.isEmpty());
        QCOMPARE(e.navigation.principale, 1);
    }

    // No account may have an empty login: the user is told, and asked nothing.
    void loginVideRefuse_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("validation");
        QTest::newRow("vide, Entrée") << QString() << "pass";
        QTest::newRow("vide, OK") << QString() << "ok";
        QTest::newRow("espaces, Entrée") << QStringLiteral("   ") << "pass";
    }

    void loginVideRefuse()
    {
        QFETCH(QString, login);
        QFETCH(QString, validation);
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        e.contexte.session.ModeLogin = 1;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        saisir(f, login, QStringLiteral("secret"));
        if (validation == QLatin1String("pass"))
            QTest::keyClick(f->Pass(), Qt::Key_Return);
        else
            QTest::mouseClick(f->OK(), Qt::LeftButton);
        // The message text is a fixed string, not a Res number, and no question is asked.
        QCOMPARE(e.ui.textes(),
                 QStringList{QStringLiteral("Veuillez saisir un login pour créer un compte !")});
        QCOMPARE(e.ui.messages.first().icone, ServiceUi::Icone::Information);
        QCOMPARE(comptes().size(), 1);
        QCOMPARE(f->Login()->count(), 1);
        QCOMPARE(e.navigation.principale, 0);
        QVERIFY(f->isVisible());
        QVERIFY(!f->OK()->Value());
        delete f;
    }

    // Only spaces are trimmed from a login: a non-breaking space or a tab makes another login.
    void loginsDAutresBlancsSontDistincts()
    {
        const QString autre = QStringLiteral("\u00A0jean\t");
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        e.contexte.session.ModeLogin = 1;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        saisir(f, QStringLiteral(" \u00A0JEAN\t "), QStringLiteral("efgh"));
        QTest::keyClick(f->Pass(), Qt::Key_Return);
        QCOMPARE(e.ui.textes(), res({104})); // not found, created
        const QList<Compte> c = comptes();
        QCOMPARE(c.size(), 2);
        QCOMPARE(c.at(0).Login, QStringLiteral("jean"));
        QCOMPARE(c.at(1).Login, autre);
        QVERIFY(VerifierMotDePasse(c.at(0).Pass, QStringLiteral("abcd")));
        QVERIFY(VerifierMotDePasse(c.at(1).Pass, QStringLiteral("efgh")));
        // Enter again, with the same texts, logs into the new account 2.
        QTest::keyClick(f->Pass(), Qt::Key_Return);
        QCOMPARE(e.navigation.principale, 1);
        QCOMPARE(e.contexte.session.NumCompteCourant, 2);

        // The last login, saved as typed, preselects its own entry, not "jean".
        Environnement suite;
        QPointer<FrmLogin> l = FrmLogin::Afficher(suite.contexte);
        QCOMPARE(l->Login()->currentIndex(), 1);
        delete l;
    }

    // A master password of non-breaking spaces is a password like any other.
    void motDePasseDEspacesInsecables()
    {
        // Non-breaking spaces are not trimmed from a password: the first Enter creates the account
        // with them, the second logs in.
        const QString pass = QStringLiteral("\u00A0\u00A0");
        Environnement e;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        saisir(f, QStringLiteral("marie"), pass);
        QCOMPARE(f->Pass()->text(), pass);
        QTest::keyClick(f->Pass(), Qt::Key_Return);
        QCOMPARE(e.ui.textes(), res({104}));
        QCOMPARE(comptes().size(), 1);
        QVERIFY(VerifierMotDePasse(comptes().first().Pass, pass));
        QTest::keyClick(f->Pass(), Qt::Key_Return);
        QCOMPARE(e.navigation.principale, 1);
        QCOMPARE(e.contexte.session.PassCourant(), pass);
    }

    void entreeDansLoginNeChoisitPasDEntree()
    {
        // Enter in the login box is OK, and only OK: a typed known login is not "selected" on
        // top of it (which would try silently and put the placeholder over the typed password).
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        e.contexte.session.ModeLogin = 1;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        taper(f->Login(), QStringLiteral("jean"));
        taper(f->Pass(), QStringLiteral("zz"));
        QTest::keyClick(f->Login(), Qt::Key_Return);
        QCOMPARE(e.ui.textes(), res({103}));
        QCOMPARE(f->Pass()->text(), QStringLiteral("zz"));
        // currentIndex stays -1 although "jean" is in the list.
        QCOMPARE(f->Login()->currentIndex(), -1);
        delete f;
    }

    void creationRefuseeOuSansMotDePasse()
    {
        Environnement e;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        f->Login()->setEditText(QStringLiteral("jean"));
        // The creation question is answered No: nothing is created.
        e.ui.reponses = {ServiceUi::Reponse::Non};
        QTest::mouseClick(f->OK(), Qt::LeftButton);
        QCOMPARE(e.ui.textes(), res({104}));
        QVERIFY(comptes().isEmpty());

        // Yes, but the password box holds only spaces.
        taper(f->Pass(), QStringLiteral("   "));
        QTest::mouseClick(f->OK(), Qt::LeftButton);
        QCOMPARE(e.ui.textes(), res({104, 104, 105}));
        QVERIFY(comptes().isEmpty());
        delete f;
    }

    void nouveauCompteApresLesAutres()
    {
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        creerCompte(2, QStringLiteral("marie"), QStringLiteral("efgh"));
        Environnement e;
        e.contexte.session.ModeLogin = 1;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        // The new account takes number 3, one past the others; the login is stored trimmed and
        // lower-cased, the password with its spaces, and the list shows the login as typed.
        saisir(f, QStringLiteral(" Élodie "), QStringLiteral(" mot "));
        QTest::keyClick(f->Login(), Qt::Key_Return);
        QCOMPARE(f->NumCompteValide(), 3);
        const QList<Compte> c = comptes();
        QCOMPARE(c.size(), 3);
        QCOMPARE(c.last().NumCompte, 3);
        QCOMPARE(c.last().Login, QStringLiteral("élodie"));
        QVERIFY(VerifierMotDePasse(c.last().Pass, QStringLiteral(" mot "))); // as typed, not trimmed
        QCOMPARE(f->Login()->itemText(2), QStringLiteral(" Élodie "));      // the list shows it as typed
        delete f;
    }

    void fermerAuDemarrage()
    {
        Environnement e;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        e.ui.reponses = {ServiceUi::Reponse::Non};
        // The close image asks 120 with Yes/No; No keeps the dialog, even once deferred deletes
        // are flushed.
        QTest::mouseClick(f->Im_Commande(), Qt::LeftButton);
        QCOMPARE(e.ui.textes(), res({120}));
        QCOMPARE(e.ui.messages.first().boutons, ServiceUi::Boutons::OuiNon);
        QCOMPARE(e.ui.messages.first().icone, ServiceUi::Icone::Question);
        QVERIFY(!e.ui.aQuitte);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f && f->isVisible());

        // Yes ends the program at once (the scripted service throws where the real one exits).
        e.ui.reponses = {ServiceUi::Reponse::Oui};
        // Called directly rather than by a click, so the thrown ArretProgramme reaches
        // QVERIFY_THROWS_EXCEPTION instead of passing through Qt's event delivery.
        QVERIFY_THROWS_EXCEPTION(ArretProgramme, f->Im_Commande_Click());
        QVERIFY(e.ui.aQuitte);
        QCOMPARE(e.navigation.principale, 0);
        delete f;
    }

    void fermetureVenueDeLExterieur()
    {
        // Closed by the window manager at start-up: the same question as the close button.
        Environnement e;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        e.ui.reponses = {ServiceUi::Reponse::Non};
        // close() goes through the close event; QTRY_COMPARE waits in case the question is asked
        // later.
        f->close();
        QTRY_COMPARE(e.ui.textes(), res({120}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f && f->isVisible());
        delete f;
    }

    void fermerEnModeCompte_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("nouveau compte") << 1;
        QTest::newRow("changer de compte") << 2;
    }

    void fermerEnModeCompte()
    {
        // In modes 1 and 2 a session is already open: closing asks nothing, returns to the main
        // window with the session as it was, and deletes the dialog.
        QFETCH(int, mode);
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        e.contexte.session.ModeLogin = mode;
        e.contexte.session.NumCompteCourant = 1;
        e.contexte.session.LoginCourant = QStringLiteral("jean");
        e.contexte.session.definirPassCourant(QStringLiteral("abcd"));
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);
        QTest::mouseClick(f->Im_Commande(), Qt::LeftButton);
        QVERIFY(e.ui.messages.isEmpty());
        QCOMPARE(e.navigation.principale, 1);
        QCOMPARE(e.contexte.session.NumCompteCourant, 1);
        QCOMPARE(e.contexte.session.PassCourant(), QStringLiteral("abcd"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
    }

    void pasDeSecondeTentativePendantLaPremiere()
    {
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        e.contexte.session.ModeLogin = 1;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte);

        // Wrong password: while res 103 is up, the user clicks OK and presses Enter again.
        saisir(f, QStringLiteral("jean"), QStringLiteral("faux"));
        // Runs while message 103 is up: OK and Enter in both boxes; still one message and OK back
        // up, so no second attempt started.
        e.ui.pendantMessage = [&] {
            QTest::mouseClick(f->OK(), Qt::LeftButton);
            QTest::keyClick(f->Pass(), Qt::Key_Return);
            QTest::keyClick(f->Login(), Qt::Key_Return);
        };
        QTest::mouseClick(f->OK(), Qt::LeftButton);
        QCOMPARE(e.ui.textes(), res({103}));
        QVERIFY(!f->OK()->Value());

        // Creating an account: a further OK while res 104 is up creates nothing more.
        e.ui.messages.clear();
        f->Login()->setEditText(QStringLiteral("paul"));
        remplacer(f->Pass(), QStringLiteral("pp"));
        // A further OK during the creation question makes no third account: two accounts and two
        // list entries.
        e.ui.pendantMessage = [&] { QTest::mouseClick(f->OK(), Qt::LeftButton); };
        QTest::mouseClick(f->OK(), Qt::LeftButton);
        QCOMPARE(e.ui.textes(), res({104}));
        QCOMPARE(comptes().size(), 2);
        QCOMPARE(f->Login()->count(), 2);

        // And once the attempt is over, OK works again.
        QTest::mouseClick(f->OK(), Qt::LeftButton);
        QCOMPARE(e.navigation.principale, 1);
        QCOMPARE(e.contexte.session.NumCompteCourant, 2);
    }

    void baseIllisibleArreteLeProgramme()
    {
        // A wrong database password in the settings makes the dialog's constructor stop the
        // program, with one fatal message that names the database file.
        Reglages().ecrire(QStringLiteral("Settings"), QStringLiteral("MotDePasseBase"), QStringLiteral("autre"));
        Environnement e;
        QVERIFY_THROWS_EXCEPTION(ArretProgramme, FrmLogin f(e.contexte));
        // init does not clear this key, so it is removed here before later tests open the
        // database.
        Reglages().supprimer(QStringLiteral("Settings"), QStringLiteral("MotDePasseBase"));
        QCOMPARE(e.ui.erreursFatales.size(), 1);
        QVERIFY(e.ui.erreursFatales.first().contains(QLatin1String(NomBase)));
    }

    // What runs before the dialog first reads the file finds the controls built and nothing
    // listed yet; the accounts it leaves are the ones listed. A stop there leaves no dialog.
    void avantLaPremiereLecture()
    {
        // Every FrmLogin among the top-level windows, so a new dialog is found by set difference
        // with those from before.
        const auto dialogues = [] {
            QSet<FrmLogin *> d;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *f = qobject_cast<FrmLogin *>(w))
                    d.insert(f);
            return d;
        };
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        const QSet<FrmLogin *> avant = dialogues();
        int appels = 0;
        bool construit = false;
        QPointer<FrmLogin> f = FrmLogin::Afficher(e.contexte, [&] {
            ++appels;
            const QSet<FrmLogin *> nouveaux = dialogues() - avant;
            FrmLogin *d = nouveaux.size() == 1 ? *nouveaux.begin() : nullptr;
            // The hook ran on one new dialog, built but hidden and with an empty list.
            construit = d && d->Pass() && d->OK() && d->Login()->count() == 0 && !d->isVisible();
            // An account added here shows in the list, so the file is read after the hook.
            creerCompte(2, QStringLiteral("marie"), QStringLiteral("efgh"));
        });
        QCOMPARE(appels, 1);
        QVERIFY(construit);
        QVERIFY(f);
        QCOMPARE(f->Login()->count(), 2);
        QCOMPARE(f->Login()->itemText(1), QStringLiteral("marie"));
        delete f;

        Environnement arret;
        // A fatal error in the hook throws out of Afficher and leaves no new FrmLogin behind.
        QVERIFY_THROWS_EXCEPTION(ArretProgramme, FrmLogin::Afficher(arret.contexte, [&] {
            arret.ui.erreurFatale(nullptr, QStringLiteral("arrêt"));
        }));
        QCOMPARE(dialogues(), avant);
        QCOMPARE(arret.ui.erreursFatales, QStringList{QStringLiteral("arrêt")});
    }

    void confirmerQuitter()
    {
        Environnement e;
        e.ui.reponses = {ServiceUi::Reponse::Non};
        // Answered No, this call returns; the second throws ArretProgramme and sets aQuitte, each
        // after asking 120.
        ConfirmerQuitter(e.contexte, nullptr);
        QVERIFY(!e.ui.aQuitte);
        QVERIFY_THROWS_EXCEPTION(ArretProgramme, ConfirmerQuitter(e.contexte, nullptr));
        QVERIFY(e.ui.aQuitte);
        QCOMPARE(e.ui.textes(), res({120, 120}));
    }

    // --- Change-password dialog ---------------------------------------------------------

    void modifierAffichageEtPremierOk()
    {
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        e.contexte.session.NumCompteCourant = 1;
        QPointer<FrmModifLogin> f = afficherModif(e, QStringLiteral("Jean"), QStringLiteral("abcd"));
        // The login shows read-only as in the session ("Jean"), Pass holds the eight-star
        // placeholder and Pass2 is empty.
        QCOMPARE(f->Login()->text(), QStringLiteral("Jean"));
        QVERIFY(f->Login()->isReadOnly());
        QCOMPARE(f->Pass()->text(), QStringLiteral("********"));
        QVERIFY(f->Pass2()->text().isEmpty());
        QCOMPARE(f->Titre()->text(), Res(106));
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("L0"))->text(), Res(108));
        apercu(f, QStringLiteral("frmmodiflogin.png"));

        // OK at once: the placeholder and the empty Pass2 differ, so 105 follows, both boxes stay
        // as they were and the hash still verifies "abcd".
        QTest::mouseClick(f->OK(), Qt::LeftButton);
        QCOMPARE(e.ui.textes(), res({105}));
        QVERIFY(!f->OK()->Value());
        QCOMPARE(f->Pass()->text(), QStringLiteral("********")); // both entries stay as they are
        QVERIFY(VerifierMotDePasse(hachageDe(QStringLiteral("jean")), QStringLiteral("abcd")));
        delete f;
    }

    void modifierMotDePasse_data()
    {
        QTest::addColumn<QString>("nouveau");
        QTest::addColumn<QString>("validation");
        QTest::newRow("Entrée dans Pass") << "Nouveau-mot 2" << "pass";
        QTest::newRow("Entrée dans Pass2") << "Hélène Côté" << "pass2";
        QTest::newRow("OK") << "x" << "ok";
        QTest::newRow("vide") << "" << "ok";
    }

    void modifierMotDePasse()
    {
        QFETCH(QString, nouveau);
        QFETCH(QString, validation);
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        e.contexte.session.NumCompteCourant = 1;
        // The session login "  JEAN " still reaches account jean, and the session keeps it as
        // typed.
        QPointer<FrmModifLogin> f = afficherModif(e, QStringLiteral("  JEAN "), QStringLiteral("abcd"));
        remplacer(f->Pass(), nouveau);
        taper(f->Pass2(), nouveau);
        if (validation == QLatin1String("pass"))
            QTest::keyClick(f->Pass(), Qt::Key_Return);
        else if (validation == QLatin1String("pass2"))
            QTest::keyClick(f->Pass2(), Qt::Key_Return);
        else
            QTest::mouseClick(f->OK(), Qt::LeftButton);

        QCOMPARE(e.ui.textes(), res({107}));
        QCOMPARE(e.contexte.session.PassCourant(), nouveau);
        QCOMPARE(e.contexte.session.LoginCourant, QStringLiteral("  JEAN "));
        QCOMPARE(e.contexte.session.NumCompteCourant, 1);
        const QString stocke = hachageDe(QStringLiteral("jean"));
        QVERIFY(stocke.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(VerifierMotDePasse(stocke, nouveau));
        QVERIFY(!VerifierMotDePasse(stocke, QStringLiteral("abcd")));
        if (nouveau.size() >= 8) { // shorter texts may occur in any hash by chance
            QVERIFY(!stocke.contains(nouveau));
            QVERIFY(!stocke.contains(Crypter(nouveau)));
        }
        // After a change the dialog deletes itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());

        // The next login needs the new password (an empty one opens at selection).
        Reglages().ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("jean"));
        Environnement suite;
        QPointer<FrmLogin> l = FrmLogin::Afficher(suite.contexte);
        if (nouveau.isEmpty()) {
            QVERIFY(l.isNull());
            QCOMPARE(suite.navigation.principale, 1);
            return;
        }
        // The old password is refused with 103; the new one opens the account.
        remplacer(l->Pass(), QStringLiteral("abcd"));
        QTest::mouseClick(l->OK(), Qt::LeftButton);
        QCOMPARE(suite.ui.textes(), res({103}));
        remplacer(l->Pass(), nouveau);
        QTest::mouseClick(l->OK(), Qt::LeftButton);
        QCOMPARE(suite.navigation.principale, 1);
        QCOMPARE(suite.contexte.session.PassCourant(), nouveau);
    }

    void etoilesDuSubstitutDeviennentLeMotDePasse()
    {
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        QPointer<FrmModifLogin> f = afficherModif(e, QStringLiteral("jean"), QStringLiteral("abcd"));
        // Pass still holds the placeholder and Pass2 gets eight typed stars: they match, and
        // "********" becomes the password.
        taper(f->Pass2(), QStringLiteral("********"));
        QTest::keyClick(f->Pass2(), Qt::Key_Return);
        QCOMPARE(e.ui.textes(), res({107}));
        QVERIFY(VerifierMotDePasse(hachageDe(QStringLiteral("jean")), QStringLiteral("********")));
        QCOMPARE(e.contexte.session.PassCourant(), QStringLiteral("********"));
    }

    void cliquerPuisTaperRemplaceLeSubstitut_data()
    {
        QTest::addColumn<QString>("entree"); // how each box gets the focus
        QTest::newRow("clic au milieu") << "clic";
        QTest::newRow("clic à la fin") << "clic fin";
        QTest::newRow("tabulation") << "tab";
    }

    void cliquerPuisTaperRemplaceLeSubstitut()
    {
        QFETCH(QString, entree);
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        QPointer<FrmModifLogin> f = afficherModif(e, QStringLiteral("jean"), QStringLiteral("abcd"));
        QVERIFY(activer(f));
        // Pass2 already holds text when it gets the focus: the second entry replaces it too.
        f->Pass2()->setText(QStringLiteral("xy"));
        QWidget *avant = f->Login();
        // Each box in turn, Pass entered from Login and Pass2 from Pass: typing replaces the
        // placeholder or "xy" and leaves exactly "Nouveau2".
        for (QLineEdit *champ : {f->Pass(), f->Pass2()}) {
            entrerDans(champ, entree, avant);
            QTRY_VERIFY(champ->hasFocus());
            QTest::keyClicks(champ, QStringLiteral("Nouveau2"));
            QCOMPARE(champ->text(), QStringLiteral("Nouveau2"));
            avant = champ;
        }
        QTest::keyClick(f->Pass2(), Qt::Key_Return);
        QCOMPARE(e.ui.textes(), res({107}));
        QCOMPARE(e.contexte.session.PassCourant(), QStringLiteral("Nouveau2"));
        QVERIFY(VerifierMotDePasse(hachageDe(QStringLiteral("jean")), QStringLiteral("Nouveau2")));
    }

    // A click that brings the focus into a box selects its text, as the focus by the keyboard does.
    void modifierClicSelectionne()
    {
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        QPointer<FrmModifLogin> f = afficherModif(e, QStringLiteral("jean"), QStringLiteral("abcd"));
        QVERIFY(activer(f));
        f->Pass2()->setText(QStringLiteral("xy"));
        // Clicks near the start, yet each box's whole text is selected.
        entrerDans(f->Pass(), QStringLiteral("clic début"));
        QTRY_VERIFY(f->Pass()->hasFocus());
        QCOMPARE(f->Pass()->selectedText(), QStringLiteral("********"));
        entrerDans(f->Pass2(), QStringLiteral("clic début"));
        QTRY_VERIFY(f->Pass2()->hasFocus());
        QCOMPARE(f->Pass2()->selectedText(), QStringLiteral("xy"));
        delete f;
    }

    // Entries that differ are refused; what the user types next replaces the entry, wherever
    // a click puts the cursor.
    void modifierApresUnRefusLaSaisieRemplace()
    {
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        QPointer<FrmModifLogin> f = afficherModif(e, QStringLiteral("jean"), QStringLiteral("abcd"));
        QVERIFY(activer(f));
        remplacer(f->Pass(), QStringLiteral("neuf"));
        QTest::mouseClick(f->Pass2(), Qt::LeftButton);
        QTRY_VERIFY(f->Pass2()->hasFocus());
        // "nuef" differs from "neuf": refused with 105, and Pass2 keeps "nuef".
        QTest::keyClicks(f->Pass2(), QStringLiteral("nuef"));
        QTest::keyClick(f->Pass2(), Qt::Key_Return);
        QCOMPARE(e.ui.textes(), res({105}));
        QCOMPARE(f->Pass2()->text(), QStringLiteral("nuef"));
        // A click in the middle, then typing replaces the whole entry instead of inserting at the
        // cursor.
        entrerDans(f->Pass2(), QStringLiteral("clic"));
        QTest::keyClicks(f->Pass2(), QStringLiteral("neuf"));
        QCOMPARE(f->Pass2()->text(), QStringLiteral("neuf"));
        QTest::keyClick(f->Pass2(), Qt::Key_Return);
        QCOMPARE(e.ui.textes(), res({105, 107}));
        QVERIFY(VerifierMotDePasse(hachageDe(QStringLiteral("jean")), QStringLiteral("neuf")));
    }

    // The logged-in login is looked up with spaces trimmed, and only spaces: the account of
    // "\u00A0jean\t" is not the account of "jean".
    void modifierLeCompteDeSonLogin()
    {
        const QString autre = QStringLiteral("\u00A0jean\t");
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        creerCompte(2, autre, QStringLiteral("efgh"));
        Environnement e;
        e.contexte.session.NumCompteCourant = 2;
        QPointer<FrmModifLogin> f = afficherModif(e, QStringLiteral(" \u00A0JEAN\t "), QStringLiteral("efgh"));
        remplacer(f->Pass(), QStringLiteral("neuf"));
        taper(f->Pass2(), QStringLiteral("neuf"));
        QTest::keyClick(f->Pass2(), Qt::Key_Return);
        QCOMPARE(e.ui.textes(), res({107}));
        QVERIFY(VerifierMotDePasse(hachageDe(autre), QStringLiteral("neuf")));
        QVERIFY(VerifierMotDePasse(hachageDe(QStringLiteral("jean")), QStringLiteral("abcd")));
    }

    void fermerSansRienChanger()
    {
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        const QString avant = hachageDe(QStringLiteral("jean"));
        Environnement e;
        QPointer<FrmModifLogin> f = afficherModif(e, QStringLiteral("jean"), QStringLiteral("abcd"));
        remplacer(f->Pass(), QStringLiteral("zz"));
        taper(f->Pass2(), QStringLiteral("zz"));
        // The close image drops the typed entries: no message, hash and session password
        // unchanged, dialog deleted.
        QTest::mouseClick(f->Im_Commande(), Qt::LeftButton);
        QVERIFY(e.ui.messages.isEmpty());
        QCOMPARE(hachageDe(QStringLiteral("jean")), avant);
        QCOMPARE(e.contexte.session.PassCourant(), QStringLiteral("abcd"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
    }

    void modaleRendLaMainALaFermeture()
    {
        Environnement e;
        e.contexte.session.LoginCourant = QStringLiteral("jean");
        QPointer<FrmModifLogin> f = new FrmModifLogin(e.contexte);
        // Only runs once the event loop turns during afficherModal; it checks modality and closes
        // the dialog, so afficherModal returns and the dialog is deleted.
        QTimer::singleShot(0, f, [f] {
            QVERIFY(f->isModal());
            QTest::mouseClick(f->Im_Commande(), Qt::LeftButton);
        });
        f->afficherModal();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
    }

    void modifierSansCompteTrouve()
    {
        Environnement e;
        QPointer<FrmModifLogin> f = afficherModif(e, QStringLiteral("personne"), QString());
        // With no account for the login, OK shows nothing and the dialog stays open.
        QTest::mouseClick(f->OK(), Qt::LeftButton);
        QVERIFY(e.ui.messages.isEmpty());
        QVERIFY(f && f->isVisible());
        delete f;
    }

    void modifierPasDeSecondeTentative()
    {
        creerCompte(1, QStringLiteral("jean"), QStringLiteral("abcd"));
        Environnement e;
        QPointer<FrmModifLogin> f = afficherModif(e, QStringLiteral("jean"), QStringLiteral("abcd"));
        // Pass holds the placeholder and Pass2 "autre", so Enter is refused with 105; the clicks
        // and keys made while that message is up start no second attempt, and OK is up again.
        taper(f->Pass2(), QStringLiteral("autre"));
        e.ui.pendantMessage = [&] {
            QTest::mouseClick(f->OK(), Qt::LeftButton);
            QTest::keyClick(f->Pass2(), Qt::Key_Return);
        };
        QTest::keyClick(f->Pass(), Qt::Key_Return);
        QCOMPARE(e.ui.textes(), res({105}));
        QVERIFY(!f->OK()->Value());
        delete f;
    }
};

QTEST_MAIN(TstLoginDialogues)
#include "tst_login_dialogues.moc"
