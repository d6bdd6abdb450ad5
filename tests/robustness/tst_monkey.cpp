// Monkey test: thousands of seeded random user actions on the real main and about windows, with
// every calculation checked against the engine and every error message against the entries.
#include "../ui/uitestsupport.h"
#include "Unit1.h"
#include "Unit2.h"
#include "bitbtn.h"
#include "radiogroup.h"
#include "valuation.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <functional>

namespace {

// Set anew before each pair of windows is created; tests that make a window without setting it get
// the date last left here.
QDate monkeyToday{2010, 6, 15};

// The real main window with a clock the test sets, so that the engine can be asked the same thing.
class TMonkeyForm1 final : public TForm1 {
public:
    using TForm1::TForm1;

protected:
    QDate Today() const override { return monkeyToday; }
};

// What the window must show after a calculation that gave `result`, starting from `before`:
// the fields the engine produced, and everything else as it was.
Outputs expectedAfter(const Outputs& before, const TValuationResult& result) {
    // An absent field keeps the old text. A field that is present but empty counts as a value and
    // replaces it.
    const auto pick = [](const std::optional<std::string>& field, const QString& old) {
        return field.has_value() ? QString::fromStdString(*field) : old;
    };
    // The values are matched by position, so their order has to follow the members of Outputs.
    return {pick(result.AgeHint, before.ageHint), pick(result.OptionsHint, before.optionsHint),
            pick(result.NormalMileageHint, before.mileageHint),
            pick(result.GuidePriceText, before.guidePrice),
            pick(result.TradeInPriceText, before.tradeInPrice)};
}

// A text as it can be printed on one line: controls made visible, long texts cut.
QString shortened(const QString& text) {
    // The backslash is doubled first: done later, it would also double those that the other
    // replacements put in. Above 60 characters only the first 30 are shown.
    QString shown = text.size() <= 60 ? text : text.left(30);
    shown.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\t'), QStringLiteral("\\t"))
        .replace(QChar(0), QStringLiteral("\\0"));
    // The length tested is that of the original text, since the replacements can make the shown
    // one longer.
    return text.size() <= 60 ? shown : shown + QStringLiteral("…(%1 chars)").arg(text.size());
}

// Qt 6.4's calendar frees the validator behind its typed-date label only when that label times
// out (1.5 s after the last key); a calendar destroyed before then leaks it. The label is a plain
// QFrame right under the calendar widget.
bool typedDateLabelShown() {
    for (const QCalendarWidget* calendar : Form1->findChildren<QCalendarWidget*>()) {
        for (const QFrame* frame : calendar->findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) {
            // The exact class is compared because the search also finds classes derived from
            // QFrame. isHidden() tells whether the label itself was hidden, so one inside a closed
            // calendar popup still counts.
            if (frame->metaObject() == &QFrame::staticMetaObject && !frame->isHidden()) {
                return true;
            }
        }
    }
    return false;
}

// The entries are stored with the message because later actions change the fields before a report
// could read them.
struct Message {
    QString caption, text, edit1, edit2;
};

// Records what the error box would show, with the two entry fields as they were at that moment.
class MessageLog final : public ErrorReporter {
public:
    // Keeps a reference, so the log must outlive this reporter; Monkey::run() puts the previous
    // reporter back before it returns.
    explicit MessageLog(std::vector<Message>& log) : log_(log) {}
    void showError(const QString& caption, const QString& text) override {
        log_.push_back({caption, text, Form1 != nullptr ? Form1->Edit1->text() : QString(),
                        Form1 != nullptr ? Form1->Edit2->text() : QString()});
    }

private:
    std::vector<Message>& log_;
};

// Drives one seeded run. run() starts the windows and the event loop, step() plays one action per
// turn, and checkCalculation() judges each calculation from inside the click that made it. They
// meet in failure_, which ends everything once it is filled, and in checkedMessages_, which tells
// the messages already judged from new ones.
class Monkey : public QObject {
public:
    // The seed is kept beside the generator because the generator cannot give it back for the
    // failure report.
    Monkey(quint64 seed, int actions) : random_(seed), seed_(seed), total_(actions) {}

    // Plays the actions inside the program's own event loop, re-creating the windows each time
    // " Fermer" (or the close box) ends it; returns the first fault seen, or an empty text.
    QString run() {
        auto previous = Application->setErrorReporter(std::make_unique<MessageLog>(log_));
        while (failure_.isEmpty() && done_ < total_) {
            startWindows();
            QTimer watchdog;
            watchdog.setSingleShot(true);
            // Started by step() and not here. The countdown also runs inside a nested event loop,
            // which is how an action that never returns is noticed.
            watchdog.setInterval(120000);
            QObject::connect(&watchdog, &QTimer::timeout, this, [this] {
                fail(QStringLiteral("no action for two minutes: the event loop stalled"));
            });
            watchdog_ = &watchdog;
            // Queued before the loop exists and played as soon as Run() starts to process events.
            QTimer::singleShot(0, this, [this] { step(); });
            const int code = Application->Run();
            watchdog_ = nullptr;
            // fail() ends the loop with code 2 but fills failure_ first, so a non-zero code
            // without a failure comes from somewhere else.
            if (failure_.isEmpty() && code != 0) {
                fail(QStringLiteral("the event loop ended with code %1").arg(code));
            }
            if (failure_.isEmpty() && Form1->isVisible()) {
                fail(QStringLiteral("the main window is still visible after the loop ended"));
            }
            // Keeps processing events while it waits, so the label's own timer can run out before
            // the calendar is destroyed.
            if (!QTest::qWaitFor([] { return !typedDateLabelShown(); }, 20000)) {
                fail(QStringLiteral("the calendar's typed-date label never went away"));
            }
            // Comes after the checks above, which still read the main window.
            Application->DestroyForms();
            ++loops_;
        }
        Application->setErrorReporter(std::move(previous));
        qInfo("monkey: %d actions, %d event loops, %d calculations (%d gave prices, %d the "
              "conversion error), %d about-window showings",
              done_, loops_, calculations_, priced_, converted_, aboutShown_);
        return failure_;
    }

    int calculations() const { return calculations_; }
    int priced() const { return priced_; }
    int converted() const { return converted_; }

private:
    void startWindows() {
        // The upper bounds are excluded: years 1995 to 2035, months 1 to 12, and days 1 to 28,
        // which exist in every month.
        monkeyToday = QDate(int(random_.bounded(1995, 2036)), int(random_.bounded(1, 13)),
                            int(random_.bounded(1, 29)));
        Application->CreateForm<TMonkeyForm1>(Form1);
        Application->CreateForm(Form2);
        // A button reports the press before the click, so this takes the outputs as they stood
        // before the calculation changed them.
        QObject::connect(Form1->BitBtn1, &TBitBtn::pressed, this,
                         [this] { beforeCalculation_ = Outputs::read(); });
        // Connected after the window's own handler, so it runs once the calculation is done.
        QObject::connect(Form1->BitBtn1, &TBitBtn::Click, this, [this] { checkCalculation(); });
        QObject::connect(Form1->BitBtn2, &TBitBtn::Click, this, [this] { ++aboutShown_; });
    }

    // Keeps the first fault only, since later ones are often its consequences, and asks the
    // running loop to end.
    void fail(const QString& what) {
        if (failure_.isEmpty()) {
            QStringList recent(history_.begin(), history_.end());
            // The two texts go in with one call: replaced one after the other, a percent sign in a
            // typed text could be taken for a placeholder.
            failure_ = QStringLiteral("action %1 (DAVI_MONKEY_SEED=%2): %3\nlast actions:\n  %4")
                           .arg(done_)
                           .arg(seed_)
                           .arg(what, recent.join(QStringLiteral("\n  ")));
        }
        QCoreApplication::exit(2);
    }

    void note(const QString& action) {
        // The counter goes up after the action, so the number is that of the action under way. The
        // note is made before the action is played, so an action that hangs is in the history too.
        history_.push_back(QStringLiteral("#%1 %2").arg(done_).arg(action));
        if (history_.size() > 12) {
            history_.pop_front();
        }
    }

    // One action per turn of the event loop: the next one is played by a zero timer, so each
    // action proves that the loop is still answering; the watchdog catches an action that never
    // returns (a nested loop waiting for someone).
    void step() {
        // A step already queued can still arrive after a fault was found.
        if (!failure_.isEmpty()) {
            QCoreApplication::exit(2);
            return;
        }
        // Starting a running timer begins its two minutes again.
        watchdog_->start();
        if (done_ >= total_) {
            note(QStringLiteral("last action: \" Fermer\""));
            // This closing click is not counted in done_, which already equals total_, so run()
            // does not start another pair of windows.
            QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
        } else {
            act();
            ++done_;
        }
        // checkCalculation() runs inside act() and moves the mark past the message it has judged.
        // What remains here was shown by something that was no calculation.
        for (; checkedMessages_ < log_.size(); ++checkedMessages_) {
            fail(QStringLiteral("a message outside a calculation: \"%1\"")
                     .arg(shortened(log_[checkedMessages_].text)));
        }
        if (!failure_.isEmpty()) {
            QCoreApplication::exit(2);
            return;
        }
        if (Application->Terminated()) {
            return; // the main window was closed: the loop ends by itself
        }
        if (!Form1->isVisible()) {
            fail(QStringLiteral("the main window disappeared but the loop goes on"));
            return;
        }
        // Queued only after all the checks, so a fault or a closed window leaves no further step
        // behind.
        QTimer::singleShot(0, this, [this] { step(); });
    }

    void checkCalculation() {
        ++calculations_;
        // The engine is asked again with the same entries and the same date as the window, so both
        // must give the same texts.
        const TValuationResult result = ComputeValuation(Form1->entries());
        const Outputs expected = expectedAfter(beforeCalculation_, result);
        const Outputs shown = Outputs::read();
        if (shown != expected) {
            fail(QStringLiteral("after a calculation the window shows %1, the engine gives %2")
                     .arg(shown.describe(), expected.describe()));
            return;
        }
        // Messages shown since the last check. The log only grows and the mark never passes its
        // end, so the subtraction cannot wrap.
        const std::size_t fresh = log_.size() - checkedMessages_;
        if (!result.ConversionError.has_value()) {
            ++priced_;
            if (fresh != 0) {
                fail(QStringLiteral("a calculation that succeeded showed \"%1\"")
                         .arg(shortened(log_.back().text)));
            }
            return;
        }
        ++converted_;
        // More than one box would be as wrong as none: the calculation has to stop at the first
        // entry it cannot convert.
        if (fresh != 1) {
            fail(QStringLiteral("a failed conversion showed %1 messages, not one").arg(fresh));
            return;
        }
        const Message& message = log_.back();
        // The quoted entry may hold line breaks and quotes itself. The dot therefore matches
        // everything, the greedy group runs to the last quote that fits, and \z, unlike $, does
        // not accept a line break after the final stop.
        static const QRegularExpression form(
            QStringLiteral("\\A'(.*)' n'est pas une valeur entière correcte\\.\\z"),
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = form.match(message.text);
        if (!match.hasMatch()) {
            fail(QStringLiteral("not the conversion message: \"%1\"").arg(shortened(message.text)));
        } else if (match.captured(1) != message.edit1 && match.captured(1) != message.edit2) {
            // Compared with the fields as they were when the box was shown, not as they are now.
            fail(QStringLiteral("the message quotes '%1', but the fields held '%2' and '%3'")
                     .arg(shortened(match.captured(1)), shortened(message.edit1),
                          shortened(message.edit2)));
        } else if (match.captured(1) != QString::fromStdString(*result.ConversionError)) {
            // Quoting one of the fields is not enough: when both are wrong, it must be the one the
            // engine stopped at.
            fail(QStringLiteral("the message quotes '%1', the engine stopped at '%2'")
                     .arg(shortened(match.captured(1)),
                          shortened(QString::fromStdString(*result.ConversionError))));
        } else if (message.caption != Application->Title()) {
            fail(QStringLiteral("the error box is captioned \"%1\"").arg(message.caption));
        }
        // Marks the message as judged, so that step() does not report it as one shown outside a
        // calculation.
        checkedMessages_ = log_.size();
    }

    // ---- the actions ----

    void act() {
        // Out of 100: 30 typing, 15 keys, 15 buttons, 8 check boxes, 8 radio items, 9 dates and 15
        // clicks anywhere.
        const int dice = int(random_.bounded(100));
        if (dice < 30) {
            typeIntoEdit();
        } else if (dice < 45) {
            pressKey();
        } else if (dice < 60) {
            clickButton();
        } else if (dice < 68) {
            toggleCheckBox();
        } else if (dice < 76) {
            chooseRadioItem();
        } else if (dice < 85) {
            changeDate();
        } else {
            clickAnywhere();
        }
    }

    // The list must not be empty. The result refers into it, so callers that pass a temporary list
    // have to copy the item within the same statement, as they do.
    template <class T> const T& pick(const std::vector<T>& items) {
        return items[random_.bounded(qsizetype(items.size()))];
    }

    void typeIntoEdit() {
        // Mostly the two entry fields; the price fields are editable too.
        QLineEdit* const edit =
            pick(std::vector<QLineEdit*>{Form1->Edit1, Form1->Edit1, Form1->Edit1, Form1->Edit2,
                                         Form1->Edit2, Form1->Edit2, Form1->Edit3, Form1->Edit4});
        // The click lands between 2 and width - 3, inside the frame, and puts the cursor somewhere
        // in the text.
        QTest::mouseClick(edit, Qt::LeftButton, {},
                          QPoint(2 + int(random_.bounded(edit->width() - 4)), edit->height() / 2));
        const bool number = random_.bounded(100) < 60;
        const int prelude = int(random_.bounded(10));
        // Decides what happens to the old text. A number replaces it in 8 cases of 10 and
        // otherwise goes in at the click. Other text replaces it in 4, follows the end in 3 after
        // up to three deletions, goes to the front in 1 and stays at the click in 2. So most
        // numbers remain convertible.
        if (prelude < (number ? 8 : 4)) {
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        } else if (prelude < 7) {
            QTest::keyClick(edit, Qt::Key_End);
            for (int i = int(random_.bounded(4)); i > 0; --i) {
                QTest::keyClick(edit, Qt::Key_Backspace);
            }
        } else if (prelude < 8) {
            QTest::keyClick(edit, Qt::Key_Home);
        }
        const int how = int(random_.bounded(100));
        // 4 in 100 are very long pastes and 8 are pastes that may hold control characters; the
        // rest is typed.
        if (how < 4) {
            const QString text = longText();
            note(QStringLiteral("paste %1 into %2").arg(shortened(text), edit->objectName()));
            paste(edit, text);
        } else if (how < 12) {
            const QString text = randomText(true);
            note(QStringLiteral("paste '%1' into %2").arg(shortened(text), edit->objectName()));
            paste(edit, text);
        } else {
            const QString text = number ? plainNumber() : randomText(false);
            note(QStringLiteral("type '%1' into %2").arg(shortened(text), edit->objectName()));
            typeText(edit, text);
        }
    }

    static void typeText(QWidget* widget, const QString& text) {
        // Split by code points, not by QChar: an emoji takes two QChars and would otherwise arrive
        // as two broken halves.
        for (const uint codePoint : text.toUcs4()) {
            if (codePoint > 0x20 && codePoint < 0x7f) {
                QTest::keyClick(widget, char(codePoint));
            } else if (codePoint == ' ') {
                QTest::keyClick(widget, Qt::Key_Space);
            } else {
                // What an input method delivers: one event carrying the whole character.
                const char32_t character = codePoint;
                // The local copy above gives fromUcs4() a char32_t to point at, since toUcs4()
                // yields plain unsigned integers.
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown,
                                    QString::fromUcs4(&character, 1), Qt::NoModifier);
            }
        }
    }

    static void paste(QLineEdit* edit, const QString& text) {
        // Goes through the real clipboard and shortcut, so the field treats the text as it would a
        // user's paste.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }

    QString plainNumber() {
        QString text;
        if (random_.bounded(4) == 0) {
            text += QLatin1Char('-');
        }
        // From 1 to 9999999, with a minus sign in one case of four, so it fits in 32 bits. When it
        // replaces the old text, the field holds a clean number.
        return text + QString::number(random_.bounded(1, 10000000));
    }

    QString randomText(bool withControls) {
        // clang-format 14 and 19 count the width of an emoji differently.
        // clang-format off
        static const std::vector<QString> pieces = {
            "-",          "+",           " ",          "  ",          "\u00a0",    "$",
            "0x",         "0X",          "x",          "$FF",         "x7FFFFFFF", "2147483647",
            "2147483648", "-2147483648", "4294967295", "99999999999", "00",        "e",
            "E",          "a",           "F",          "z",           "é",         "è",
            "à",          "ç",           "É",          "ß",           "€",         "😀",
            "🚗",          "١٢٣",         "１２",       "½",           "\u200b",    ",",
            ".",          "1e3",         "0b1",        "'",           "%s",        "%n",
            "\\"};
        // clang-format on
        static const std::vector<QString> controls = {"\n", "\t", "\r\n", QString(QChar(0))};
        QString text;
        // Up to eight pieces; with none the text is empty, which leaves the field empty if its old
        // content was selected and a paste or key does not change it.
        for (int n = int(random_.bounded(9)); n > 0; --n) {
            const int kind = int(random_.bounded(10));
            // Half the pieces are digits, so that the odd ones often land inside or beside a
            // number.
            if (kind < 5) {
                text += QChar(u'0' + random_.bounded(10));
            } else if (withControls && kind == 5) {
                text += pick(controls);
            } else {
                text += pick(pieces);
            }
        }
        return text;
    }

    // Ten thousand characters: a number with many digits or leading zeros, blanks, or a mixture.
    QString longText() {
        constexpr int length = 10000;
        switch (random_.bounded(4)) {
        case 0:
            return QString(length, u'9');
        case 1:
            // 9999 zeros and one digit from 1 to 9: very long, yet small in value.
            return QString(length - 1, u'0') + QChar(u'1' + random_.bounded(9));
        case 2:
            return QString(length - 4, u' ') + QStringLiteral("1234");
        default: {
            static const QString single = QStringLiteral("0123456789-+ $xXaéÉç€½");
            QString text;
            text.reserve(length);
            while (text.size() < length) {
                // Picking single QChars is sound because each character of this list fits in one;
                // the emojis, which need two, are left out.
                text += single.at(random_.bounded(single.size()));
            }
            return text;
        }
        }
    }

    void pressKey() {
        // Tab and Space are listed twice, which doubles their chance to 2 in 17: they move the
        // focus and press what has it.
        static const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
            {Qt::Key_Tab, Qt::NoModifier},        {Qt::Key_Tab, Qt::NoModifier},
            {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Left, Qt::NoModifier},
            {Qt::Key_Right, Qt::NoModifier},      {Qt::Key_Up, Qt::NoModifier},
            {Qt::Key_Down, Qt::NoModifier},       {Qt::Key_Space, Qt::NoModifier},
            {Qt::Key_Space, Qt::NoModifier},      {Qt::Key_Return, Qt::NoModifier},
            {Qt::Key_Escape, Qt::NoModifier},     {Qt::Key_Home, Qt::NoModifier},
            {Qt::Key_End, Qt::NoModifier},        {Qt::Key_PageUp, Qt::NoModifier},
            {Qt::Key_PageDown, Qt::NoModifier},   {Qt::Key_Backspace, Qt::NoModifier},
            {Qt::Key_Delete, Qt::NoModifier}};
        // An open popup takes the keyboard before the focused widget does. The windows themselves
        // are the last resort, when nothing has the focus.
        QWidget* target = QApplication::activePopupWidget();
        if (target == nullptr) {
            target = QApplication::focusWidget();
        }
        if (target == nullptr) {
            target = Form2->isVisible() && random_.bounded(2) == 0 ? static_cast<QWidget*>(Form2)
                                                                   : static_cast<QWidget*>(Form1);
        }
        const auto& [key, modifiers] = pick(keys);
        note(QStringLiteral("key %1 on %2 (%3)")
                 .arg(QKeySequence(key).toString(), target->objectName(),
                      QString::fromLatin1(target->metaObject()->className())));
        QTest::keyClick(target, key, modifiers);
    }

    void clickButton() {
        // With the about window open, 18 in 100 click its button and 7 close it; with it shut,
        // those cases fall through and open it. The main window is closed in only 2 of 100, so
        // that a loop lasts a while, and 53 calculate.
        const int which = int(random_.bounded(100));
        if (which < 25 && Form2->isVisible()) {
            if (which < 18) {
                note(QStringLiteral("click the about window's \" Fermer\""));
                QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);
            } else {
                note(QStringLiteral("close box of the about window"));
                // Asks the native window to close, the route a title bar's close box takes,
                // instead of clicking a button.
                Form2->windowHandle()->close();
            }
        } else if (which < 45) {
            note(QStringLiteral("click \" A propos\""));
            QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
        } else if (which == 98) {
            note(QStringLiteral("click \" Fermer\""));
            QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
        } else if (which == 99) {
            note(QStringLiteral("close box of the main window"));
            Form1->windowHandle()->close();
        } else {
            note(QStringLiteral("click \"  Effectuer le calcul\""));
            // The click is delivered before this call returns, and checkCalculation() with it.
            QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        }
    }

    void toggleCheckBox() {
        QCheckBox* const box =
            pick(std::vector<QCheckBox*>{Form1->CheckBox1, Form1->CheckBox2, Form1->CheckBox3,
                                         Form1->CheckBox4, Form1->CheckBox5});
        note(QStringLiteral("toggle %1").arg(box->objectName()));
        // Aims at the mark near the left edge: a box can be wider than its label, and its middle
        // may then not react to a click.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

    void chooseRadioItem() {
        const TRadioGroup* const group = pick(std::vector<TRadioGroup*>{
            Form1->RadioGroup1, Form1->RadioGroup2, Form1->RadioGroup3, Form1->RadioGroup4});
        // The group must have at least one item, since the generator needs a bound above zero.
        const int item = int(random_.bounded(group->Items().size()));
        QRadioButton* const button = group->button(item);
        note(QStringLiteral("choose item %1 of %2").arg(item).arg(group->objectName()));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    void changeDate() {
        QDateEdit* const picker = Form1->DateTimePicker1;
        const int how = int(random_.bounded(10));
        if (how < 4) {
            // Picked from the calendar: anywhere the control allows, its two ends included.
            const QDate first = picker->minimumDate();
            const QDate last = picker->maximumDate();
            // The ends of the range are listed on their own because a random day would seldom hit
            // them. The + 1 lets the random day reach the last one too. The final date, from 1980
            // to 2039, takes no account of the control's limits.
            const std::vector<QDate> dates = {
                first,
                last,
                first.addMonths(1),
                last.addMonths(-1),
                first.addDays(random_.bounded(first.daysTo(last) + 1)),
                QDate(int(random_.bounded(1980, 2040)), int(random_.bounded(1, 13)), 1)};
            const QDate date = pick(dates);
            note(QStringLiteral("set the date to %1").arg(date.toString(Qt::ISODate)));
            picker->setDate(date);
            return;
        }
        // Stops 22 pixels or more short of the right edge, clear of the button that sits there, so
        // the click selects a part of the date.
        QTest::mouseClick(
            picker, Qt::LeftButton, {},
            QPoint(2 + int(random_.bounded(picker->width() - 24)), picker->height() / 2));
        if (how < 8) {
            static const std::vector<Qt::Key> keys = {Qt::Key_Up,     Qt::Key_Down,
                                                      Qt::Key_PageUp, Qt::Key_PageDown,
                                                      Qt::Key_Left,   Qt::Key_Right};
            const Qt::Key key = pick(keys);
            // One to five presses, so that a value can run over into its limits.
            const int times = 1 + int(random_.bounded(5));
            note(QStringLiteral("date: %1 x %2").arg(QKeySequence(key).toString()).arg(times));
            for (int i = 0; i < times; ++i) {
                QTest::keyClick(picker, key);
            }
        } else {
            // One to four digits without leading zeros, which can leave a part of the date half
            // typed.
            const QString digits = QString::number(random_.bounded(10000));
            note(QStringLiteral("date: type %1").arg(digits));
            QTest::keyClicks(picker, digits);
        }
    }

    void clickAnywhere() {
        QWidget* const window = Form2->isVisible() && random_.bounded(4) == 0
                                    ? static_cast<QWidget*>(Form2)
                                    : static_cast<QWidget*>(Form1);
        const QPoint at(int(random_.bounded(window->width())),
                        int(random_.bounded(window->height())));
        // Null when the point lies on the bare window, which then takes the click itself.
        QWidget* target = window->childAt(at);
        if (target == nullptr) {
            target = window;
        }
        const Qt::MouseButton button = random_.bounded(8) == 0 ? Qt::RightButton : Qt::LeftButton;
        note(QStringLiteral("%1 click at %2,%3 of %4 on %5 (%6)")
                 .arg(button == Qt::LeftButton ? QStringLiteral("left") : QStringLiteral("right"))
                 .arg(at.x())
                 .arg(at.y())
                 .arg(window->objectName(), target->objectName(),
                      QString::fromLatin1(target->metaObject()->className())));
        // The point was drawn in the window's coordinates, but the click is given in those of the
        // widget hit.
        QTest::mouseClick(target, button, {}, target->mapFrom(window, at));
    }

    QRandomGenerator random_;
    quint64 seed_;
    int total_;
    // Counts across all the event loops of a run, so closing the window early does not shorten the
    // test.
    int done_ = 0;
    int loops_ = 0;
    int calculations_ = 0;
    int priced_ = 0;
    int converted_ = 0;
    int aboutShown_ = 0;
    // Points at a local of run() and is valid only while an event loop is running.
    QTimer* watchdog_ = nullptr;
    std::vector<Message> log_;
    // Index of the first message in log_ that has not been judged yet.
    std::size_t checkedMessages_ = 0;
    Outputs beforeCalculation_;
    std::deque<QString> history_;
    QString failure_;
};

// The offscreen platform warns at every raise() and keyboard grab; everything else gets through.
QtMessageHandler testMessageHandler = nullptr;
void quietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context,
                            const QString& text) {
    // Every other message goes on to the handler that was installed before, so the test framework
    // still sees it.
    if (!text.startsWith(QLatin1String("This plugin does not support"))) {
        testMessageHandler(type, context, text);
    }
}

quint64 seedFromEnvironment() {
    bool ok = false;
    // An unset, empty or non-numeric variable leaves ok false and gives a fresh random seed; 0 is
    // accepted as a seed.
    const quint64 seed = qEnvironmentVariable("DAVI_MONKEY_SEED").toULongLong(&ok);
    return ok ? seed : QRandomGenerator::system()->generate64();
}
} // namespace

class TestMonkey : public QObject {
    Q_OBJECT

private slots:
    // The handler replaced here is kept, both to pass messages on and to be put back at the end.
    void initTestCase() { testMessageHandler = qInstallMessageHandler(quietOffscreenWarnings); }
    void cleanupTestCase() { qInstallMessageHandler(testMessageHandler); }

    void randomUserActions() {
        const quint64 seed = seedFromEnvironment();
        bool countGiven = false;
        const int count = qEnvironmentVariableIntValue("DAVI_MONKEY_ACTIONS", &countGiven);
        // Printed before the run begins, so that a crash can be replayed as well.
        qInfo("monkey: seed %llu (DAVI_MONKEY_SEED=%llu replays this run)", seed, seed);
        // The default of 5000 holds only when the variable gives no number.
        Monkey monkey(seed, countGiven ? count : 5000);
        const QString failure = monkey.run();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // A run that never calculated, or never failed a conversion, proves little.
        QVERIFY(monkey.priced() > 0);
        QVERIFY(monkey.converted() > 0);
    }

    // Pasted text can carry characters that typing cannot; whatever the field keeps, the
    // calculation either converts it or quotes it whole.
    void pastedControlCharacters_data() {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("line break") << QStringLiteral("12\n34");
        QTest::newRow("tab") << QStringLiteral("12\t34");
        QTest::newRow("NUL") << QStringLiteral("12") + QChar(0) + QStringLiteral("34");
    }
    void pastedControlCharacters() {
        QFETCH(QString, pasted);
        Application->CreateForm<TMonkeyForm1>(Form1);
        Application->CreateForm(Form2);
        // Covers each way out: the early return below and a failed comparison, which also leaves
        // the function. Declared before the recorder, it runs after the recorder is gone.
        const auto destroy = qScopeGuard([] { Application->DestroyForms(); });
        ErrorRecorder errors;
        // A valid second entry leaves the first as the only one that can fail.
        Form1->Edit2->setText(QStringLiteral("9800"));
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(Form1->Edit1, Qt::Key_V, Qt::ControlModifier);
        // Read back because the field may change what was pasted; the expectation follows what it
        // kept.
        const QString kept = Form1->Edit1->text();
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);

        // Either result is accepted, provided that the window agrees with the parser: no message
        // if the text converts, exactly one if it does not.
        if (ParseIntegerText(kept.toStdString()).has_value()) {
            QCOMPARE(errors.log.size(), 0u);
            return;
        }
        QCOMPARE(errors.log.size(), 1u);
        QCOMPARE(errors.log[0].text,
                 QLatin1Char('\'') + kept +
                     QStringLiteral("' n'est pas une valeur entière correcte."));
    }
};

DAVI_TEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
