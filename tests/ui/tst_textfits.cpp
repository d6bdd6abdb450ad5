// Every caption of both windows fits the room its control gives it, in the font actually drawn.
#include "uitestsupport.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

namespace {
// The face a family of the window definitions is drawn in: its own where one is installed,
// otherwise the stand-in the layout was measured with.
QString drawnFace(const QString& requested) {
    if (QFontDatabase::hasFamily(requested)) {
        return requested;
    }
    if (requested == QLatin1String("MS Sans Serif")) {
        return QStringLiteral("Liberation Sans");
    }
    if (requested == QLatin1String("Times New Roman")) {
        return QStringLiteral("Liberation Serif");
    }
    if (requested == QLatin1String("Quill")) {
        return QStringLiteral("Z003");
    }
    if (requested == QLatin1String("Technical")) {
        return QStringLiteral("osifont");
    }
    return requested;
}

// QAbstractButton stands for push buttons, tick boxes and radio buttons alike. Other widgets, such
// as edit fields, give an empty text, which captionedControls uses to leave them out.
QString captionOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
        return box->title();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    return {};
}

// Gives position, then size: a rectangle at 8,16 that is 100 wide and 20 high reads "8,16 100x20".
QString describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Where the caption is drawn, in the widget's coordinates.
QRect captionRoom(const QWidget* widget) {
    QStyle* const style = widget->style();
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
        // initFrom copies only what every widget has, such as rectangle, state and font metrics.
        // The title, its alignment and the frame are set by hand, since the style needs them to
        // place the label.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.textAlignment = box->alignment();
        return style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    }
    // The style takes the tick or radio indicator and its gap out of the rectangle, leaving the
    // part for the text.
    if (qobject_cast<const QCheckBox*>(widget) != nullptr ||
        qobject_cast<const QRadioButton*>(widget) != nullptr) {
        QStyleOptionButton option;
        option.initFrom(widget);
        option.text = captionOf(widget);
        const bool check = qobject_cast<const QCheckBox*>(widget) != nullptr;
        return style->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, widget);
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        // Picture and caption side by side, 4 px apart, inside the button's frame.
        const int frame = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) / 2 + 2;
        // With a margin metric of 8 the frame is 6. A 16 px picture then takes 20, so a button 100
        // px wide leaves 100 - 26 - 6 = 68 px for its caption.
        const int picture = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return button->rect().adjusted(frame + picture, 0, -frame, 0);
    }
    return widget->contentsRect();
}

// Searches both windows at every depth, so controls inside group boxes are found too. The pointers
// are good only while the forms exist, and both forms must have been created before the call.
std::vector<QWidget*> captionedControls() {
    std::vector<QWidget*> controls;
    for (QWidget* form : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2)}) {
        for (QWidget* widget : form->findChildren<QWidget*>()) {
            if (!captionOf(widget).trimmed().isEmpty()) {
                controls.push_back(widget);
            }
        }
    }
    return controls;
}

// Makes a readable row name. TTestForm1 has no Q_OBJECT, so the class name shown for the main
// window is that of its base. A widget without an object name is told apart by its parent's name
// and its own caption.
QString pathOf(const QWidget* widget) {
    return widget->window()->metaObject()->className() + QStringLiteral(".") +
           (widget->objectName().isEmpty()
                ? widget->parentWidget()->objectName() + "/" + captionOf(widget)
                : widget->objectName());
}
} // namespace

// Both windows are created once and shared by all rows, which works because the tests only read
// them. Each test gets one row per captioned widget, and a failure therefore names the control at
// fault.
class TestTextFits : public QObject {
    Q_OBJECT

private slots:
    // Runs before the row functions, which already need Form1 and Form2 to list their widgets.
    void initTestCase() { createWindows(); }
    void cleanupTestCase() { Application->DestroyForms(); }

    void drawnInTheMeasuredFace_data() {
        QTest::addColumn<QWidget*>("widget");
        for (QWidget* widget : captionedControls()) {
            QTest::newRow(qPrintable(pathOf(widget))) << widget;
        }
    }
    // Compares the family Qt resolved, from QFontInfo, with the one drawnFace expects for the
    // family asked for. The widths measured in captionFitsItsControl mean little if another face
    // is in use.
    void drawnInTheMeasuredFace() {
        QFETCH(QWidget*, widget);
#ifdef Q_OS_WIN
        QSKIP("On Windows the named faces are the system's own, not their Linux stand-ins");
#endif
        const QFont font = widget->font();
        // Without its foundry: "Z003 [urw]" is Z003.
        QCOMPARE(QFontInfo(font).family().section(QStringLiteral(" ["), 0, 0),
                 drawnFace(font.family()));
    }

    // After an #ifdef, clang-format 14 keeps a short function on three lines, 19 on one.
    // clang-format off
    void captionFitsItsControl_data() { drawnInTheMeasuredFace_data(); }
    // clang-format on
    void captionFitsItsControl() {
        QFETCH(QWidget*, widget);
        const QString caption = captionOf(widget);
        const QFontMetrics metrics(widget->font());
        const QRect room = captionRoom(widget);
        // Measures the caption as one line, counting a mnemonic's "&" as a character. A caption of
        // 60 px passes in a room of 60 and fails in one of 59.
        const int needed = metrics.horizontalAdvance(caption);
        QVERIFY2(needed <= room.width(), qPrintable(QStringLiteral("\"%1\" needs %2 px in %3 (%4)")
                                                        .arg(caption)
                                                        .arg(needed)
                                                        .arg(room.width())
                                                        .arg(QFontInfo(widget->font()).family())));
        // The control itself is not cut by its parent.
        const QWidget* const parent = widget->parentWidget();
        // Both rectangles are in the parent's coordinates. In a parent 100 px wide, a control at x
        // 90 may be 10 px wide but not 11.
        QVERIFY2(parent->rect().contains(widget->geometry()),
                 qPrintable(describe(widget->geometry()) + " outside its parent's " +
                            describe(parent->rect())));
    }

    // A label is drawn under the controls created after it: none may cover its text.
    void labelNotCoveredBySiblings_data() {
        QTest::addColumn<QWidget*>("widget");
        for (QWidget* widget : captionedControls()) {
            if (qobject_cast<QLabel*>(widget) != nullptr) {
                QTest::newRow(qPrintable(pathOf(widget))) << widget;
            }
        }
    }
    void labelNotCoveredBySiblings() {
        QFETCH(QWidget*, widget);
        // Uses the size of the text from the label's top left corner, not the label's whole area,
        // so a sibling may overlap the blank part of a wide label.
        const QRect text(widget->geometry().topLeft(),
                         QFontMetrics(widget->font()).size(0, captionOf(widget)));
        // Only direct children of the same parent share the label's coordinates. Stacking order
        // isn't looked at, so a sibling created before the label fails the test as well.
        for (const QWidget* sibling : widget->parentWidget()->findChildren<QWidget*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            // isVisibleTo asks whether the sibling would appear once the window is shown, so the
            // test works on windows that are still hidden.
            if (sibling != widget && sibling->isVisibleTo(widget->window())) {
                QVERIFY2(!sibling->geometry().intersects(text),
                         qPrintable(QStringLiteral("text at %1 under %2 at %3")
                                        .arg(describe(text), sibling->objectName(),
                                             describe(sibling->geometry()))));
            }
        }
    }
};

DAVI_TEST_MAIN(TestTextFits)
#include "tst_textfits.moc"
