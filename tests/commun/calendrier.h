#pragma once
// Driving a date panel's calendar as a user does: its year box, its days.
#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace cofrelis::test {

// The calendar's year box as the user reaches it: a click on the year shown (where the year is
// a button that opens the box), then a click in the box. Null when no box shows.
inline QSpinBox *OuvrirAnnee(QCalendarWidget *calendrier)
{
    const QString annee = QString::number(calendrier->yearShown());
    for (QToolButton *b : calendrier->findChildren<QToolButton *>())
        if (b->isVisible() && b->text() == annee) {
            QTest::mouseClick(b, Qt::LeftButton);
            break;
        }
    for (QSpinBox *s : calendrier->findChildren<QSpinBox *>())
        if (s->isVisible()) {
            // Where the user clicks, the press goes to the widget under the pointer: the box's
            // text field, which takes it (the box itself would pass it on to the calendar).
            const QPoint point(s->width() / 3, s->height() / 2);
            QWidget *sous = s->childAt(point);
            if (sous)
                QTest::mouseClick(sous, Qt::LeftButton, {}, sous->mapFrom(s, point));
            else
                QTest::mouseClick(s, Qt::LeftButton, {}, point);
            return s;
        }
    return nullptr;
}

// How the year is changed in its box.
enum class GesteAnnee { FlecheClavierBas, BoutonBas, Frappe };

// Two steps down with the keyboard's arrow or the box's own button, or the year typed over
// what the box shows.
inline void ChangerAnnee(QSpinBox *annee, GesteAnnee geste, const QString &tapee = {})
{
    switch (geste) {
    case GesteAnnee::FlecheClavierBas:
        QTest::keyClick(annee, Qt::Key_Down);
        QTest::keyClick(annee, Qt::Key_Down);
        break;
    case GesteAnnee::BoutonBas:
    {
        // Where the box's style draws its lower arrow.
        QStyleOptionSpinBox option;
        option.initFrom(annee);
        option.frame = annee->hasFrame();
        option.buttonSymbols = annee->buttonSymbols();
        option.subControls = QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxEditField;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QPoint bas =
            annee->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, annee).center();
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(annee, Qt::LeftButton, {}, bas);
        break;
    }
    case GesteAnnee::Frappe:
        QTest::keyClick(annee, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(annee, tapee);
        break;
    }
}

// Clicks the day of the month the calendar shows. The first cell that shows that number is in
// the month shown: the days of the month before come last in their month.
inline bool CliquerJour(QCalendarWidget *calendrier, int jour)
{
    auto *vue = calendrier->findChild<QTableView *>();
    if (!vue)
        return false;
    const QAbstractItemModel *m = vue->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex i = m->index(r, c);
            if (m->data(i).toString() == QString::number(jour)) {
                QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(i).center());
                return true;
            }
        }
    return false;
}

} // namespace cofrelis::test
