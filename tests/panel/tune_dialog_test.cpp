// Tuning to a typed frequency or ratio, with the keys an operator presses: Ctrl+G or the boxes'
// context menu, the number typed, Enter. OK sends exactly one frame; what the rules refuse is
// told in the dialog and sends nothing.
#include <QLocale>
#include <QMenu>
#include <QRadioButton>

#include "comma_locale.hpp"
#include "panel_fixture.hpp"
#include "tune_dialog.hpp"

namespace panel::testing {
namespace {

class TuneTest : public PanelTest {
protected:
    TuneDialog* openWithKey() {
        form->activateWindow();  // as the desktop does once a dialog has closed
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
        return openDialog();
    }
    TuneDialog* openDialog() {
        auto* dialog = form->findChild<TuneDialog*>();
        EXPECT_NE(dialog, nullptr) << "no dialog open";
        return dialog;
    }
    QLineEdit* box(TuneDialog* dialog) { return dialog->findChild<QLineEdit*>("txtTune"); }
    QString problem(TuneDialog* dialog) { return dialog->findChild<QLabel*>("lblProblem")->text(); }
    void type(TuneDialog* dialog, const char* text) {
        QTest::keyClicks(box(dialog), text);
        QTest::keyClick(box(dialog), Qt::Key_Return);
    }
    // Opens the context menu of a box and picks "Tune to…".
    TuneDialog* openFromMenuOf(const char* name) {
        auto* target = control<QLineEdit>(name);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, target->rect().center(),
                                target->mapToGlobal(target->rect().center()));
        QApplication::sendEvent(target, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr) << name;
        if (menu == nullptr) return nullptr;
        auto* tune = menu->findChild<QAction*>("actTune");
        EXPECT_EQ(tune->text(), "Tune to…");
        EXPECT_EQ(tune->shortcut(), QKeySequence("Ctrl+G"));
        EXPECT_TRUE(menu->actions().size() > 2) << "the box's own editing actions stay";
        tune->trigger();
        menu->close();
        return openDialog();
    }
};

// What was typed comes back as it stands, never as markup, and cut: a heading typed shows as
// its tags, and 3,000 digits leave the dialog as wide as a rule's message makes it. The same
// line for Enter in the frequency box, in a message box.
TEST_F(TuneTest, ShowsWhatWasTypedAsItStandsAndCut) {
    const std::string rule = ": the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz (such as 98.2)";
    const std::string heading = "<h1><font color=red>BIG</font></h1>";
    const std::pair<std::string, std::string> cases[] = {
        {heading, "\"<h1><font color=red>BIG</font></h1>\"" + rule},
        {std::string(3000, '9'), "\"9999999999999999999999999999999999999999\"... (3000 characters)" + rule},
    };
    for (const auto& [typed, message] : cases) {
        TuneDialog* dialog = openWithKey();
        ASSERT_NE(dialog, nullptr);
        box(dialog)->setText(QString::fromStdString(typed));
        QTest::keyClick(box(dialog), Qt::Key_Return);
        QApplication::processEvents();  // the layout settles
        auto* shown = dialog->findChild<QLabel*>("lblProblem");
        EXPECT_EQ(shown->textFormat(), Qt::PlainText);
        EXPECT_EQ(shown->text().toStdString(), message);
        EXPECT_LE(dialog->width(), 2 * shown->minimumWidth()) << typed.size() << " characters typed";
        QTest::keyClick(box(dialog), Qt::Key_Escape);
        QApplication::processEvents();

        auto* frequency = control<QLineEdit>("txtFM");
        frequency->setFocus();
        frequency->setText(QString::fromStdString(typed));
        DialogCatcher caught;
        QTest::keyClick(frequency, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return caught.seen == 1; })) << typed.size() << " characters typed";
        EXPECT_EQ(caught.format, Qt::PlainText);
        EXPECT_EQ(caught.text.toStdString(), message);
        QTest::keyClick(frequency, Qt::Key_Escape);
    }
    EXPECT_TRUE(port.events().empty());
}

// Each unit drawn with its Alt letter; the caption itself stays the spoken name.
TEST_F(TuneTest, EachUnitDrawsItsAltLetter) {
    TuneDialog* dialog = openWithKey();
    ASSERT_NE(dialog, nullptr);
    auto* mhz = dialog->findChild<QRadioButton*>("optMHz");
    auto* ratio = dialog->findChild<QRadioButton*>("optRatio");
    EXPECT_EQ(mhz->text().toStdString() + "|" + ratio->text().toStdString(), "&MHz|&Ratio N");
}

TEST_F(TuneTest, CtrlGOpensOnTheFrequencyAndEnterSendsOneFrame) {
    TuneDialog* dialog = openWithKey();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->geometry().intersects(form->frameGeometry())) << "opens beside the panel, never over it";
    EXPECT_EQ(dialog->windowTitle(), "Tune to");
    EXPECT_TRUE(dialog->findChild<QRadioButton*>("optMHz")->isChecked());
    EXPECT_EQ(box(dialog)->text(), "108");
    EXPECT_EQ(box(dialog)->selectedText(), "108") << "typing replaces the present tuning";

    type(dialog, "98.2");
    QApplication::processEvents();  // the dialog deletes itself once closed
    EXPECT_EQ(form->findChild<TuneDialog*>(), nullptr);
    EXPECT_EQ(port.writes(), frameWrites("0010011001011100"));
    EXPECT_EQ(control<QScrollBar>("hscDiv")->value(), 9820);
    EXPECT_EQ(textOf("txtFM"), "98.2");
    EXPECT_EQ(textOf("txtDiv"), "9820");
    EXPECT_EQ(textOf("txtA"), "0010011001011100");
}

// What the operator types, in which unit, and the one frame it sends or the message it gets.
TEST_F(TuneTest, TakesWhatTheSenderTakesAndTellsWhatItRefuses) {
    struct Case {
        bool ratio;  // the "Ratio N" option, else MHz
        const char* typed;
        const char* word;     // the frame's word A, "" when nothing may be sent
        const char* message;  // what the dialog says, "" when it took the number
    };
    const char* const mhzRule =
        ": the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz (such as 98.2)";
    const std::string badMHz = "\"98.255\": not on the 10 kHz grid of the 1 kHz reference; the nearest are 98.25 and 98.26 MHz";
    const std::string highMHz = std::string("\"130.71\"") + mhzRule;
    const std::string commaMHz = std::string("\"98,2\"") + mhzRule;
    const Case cases[] = {
        {false, "98.2", "0010011001011100", ""},
        {false, "73.7", "0001110011001010", ""},
        {false, "130.7", "0011001100001110", ""},
        {false, " 98.20 ", "0010011001011100", ""},
        {false, "98.255", "", badMHz.c_str()},
        {false, "98.25", "0010011001100001", ""},
        {false, "130.71", "", highMHz.c_str()},
        {false, "98,2", "", commaMHz.c_str()},  // the English locale's separator is the point
        {true, "9820", "0010011001011100", ""},
        {true, "13070", "0011001100001110", ""},
        {true, "7369", "", "\"7369\": the ratio must be a whole number from 7370 to 13070"},
        {true, "98.2", "", "\"98.2\": the ratio must be a whole number from 7370 to 13070"},
        {true, "", "", "Nothing typed: the ratio must be a whole number from 7370 to 13070"},
    };
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English));
    for (const Case& c : cases) {
        control<QScrollBar>("hscDiv")->setValue(10800);
        port.clear();
        TuneDialog* dialog = openWithKey();
        ASSERT_NE(dialog, nullptr) << c.typed;
        if (c.ratio) {
            QTest::mouseClick(dialog->findChild<QRadioButton*>("optRatio"), Qt::LeftButton);
        }
        box(dialog)->selectAll();
        QTest::keyClick(box(dialog), Qt::Key_Delete);
        type(dialog, c.typed);
        QApplication::processEvents();
        EXPECT_EQ(port.writes(), *c.word ? frameWrites(c.word) : std::vector<saa1057::BusEvent>{}) << c.typed;
        if (*c.message) {
            ASSERT_EQ(form->findChild<TuneDialog*>(), dialog) << c.typed << ": the dialog stays for a mend";
            EXPECT_EQ(problem(dialog).toStdString(), c.message) << c.typed;
            auto* shown = dialog->findChild<QLabel*>("lblProblem");
            QApplication::processEvents();  // the layout settles
            EXPECT_GE(shown->height(), shown->heightForWidth(shown->width())) << c.typed << ": cut off";
            EXPECT_LE(shown->geometry().bottom(), dialog->height()) << c.typed << ": below the dialog";
            EXPECT_EQ(box(dialog)->selectedText(), box(dialog)->text()) << c.typed;
            QTest::keyClick(box(dialog), Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_TRUE(port.events().empty()) << c.typed << ": cancelled";
        }
        EXPECT_EQ(form->findChild<TuneDialog*>(), nullptr) << c.typed;
    }
    QLocale::setDefault(before);
}

TEST_F(TuneTest, TakesTheLocalesSeparatorAndThePoint) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    for (const char* typed : {"98,2", "98.2"}) {
        control<QScrollBar>("hscDiv")->setValue(10800);
        port.clear();
        TuneDialog* dialog = openWithKey();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(box(dialog)->text(), "108");
        type(dialog, typed);
        EXPECT_EQ(port.writes(), frameWrites("0010011001011100")) << typed;
        EXPECT_EQ(textOf("txtFM"), "98,2") << typed;
        QApplication::processEvents();
    }
    QLocale::setDefault(before);
}

// The window and the dialog write the frequency by one rule, the window's locale, whatever the
// C library's (a German session's once Qt has set it, while the window may be told otherwise).
TEST_F(TuneTest, OpensWithTheFrequencyAsTheWindowShowsIt) {
    const testing_support::CommaNumbers comma;
    ASSERT_TRUE(comma.taken()) << "the build makes the locale " << testing_support::kCommaLocale;
    const std::pair<QLocale::Language, const char*> cases[] = {{QLocale::English, "98.2"},
                                                               {QLocale::German, "98,2"}};
    const QLocale before;
    for (const auto& [language, shown] : cases) {
        QLocale::setDefault(QLocale(language));
        control<QScrollBar>("hscDiv")->setValue(10800);
        control<QScrollBar>("hscDiv")->setValue(9820);
        EXPECT_EQ(textOf("txtFM"), shown);
        TuneDialog* dialog = openWithKey();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(box(dialog)->text(), shown);
        dialog->reject();
        QApplication::processEvents();
    }
    QLocale::setDefault(before);
}

TEST_F(TuneTest, TheBoxesMenusOpenItInTheirOwnUnit) {
    struct Case {
        const char* box;
        const char* option;   // the unit it opens in
        const char* present;  // what it opens with: the tuning of the step before
        const char* typed;
        const char* word;
    };
    const Case cases[] = {
        {"txtFM", "optMHz", "108", "100.1", "0010011100011010"},
        {"txtDiv", "optRatio", "10010", "12163", "0010111110000011"},
    };
    for (const Case& c : cases) {
        port.clear();
        TuneDialog* dialog = openFromMenuOf(c.box);
        ASSERT_NE(dialog, nullptr) << c.box;
        EXPECT_TRUE(dialog->findChild<QRadioButton*>(c.option)->isChecked()) << c.box;
        EXPECT_EQ(box(dialog)->text(), c.present) << c.box;
        type(dialog, c.typed);
        EXPECT_EQ(port.writes(), frameWrites(c.word)) << c.box;
        QApplication::processEvents();
    }
}

// The operator asked for it: the chip may have lost it, so it goes out again, once.
TEST_F(TuneTest, TheRatioAlreadyHeldIsSentOnceMore) {
    type(openWithKey(), "108");
    EXPECT_EQ(port.writes(), frameWrites("0010101000110000"));
    QApplication::processEvents();
}

}  // namespace
}  // namespace panel::testing
