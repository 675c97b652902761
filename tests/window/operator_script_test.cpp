// The operator script: what each line means, what a line that means nothing is told, and the
// transcript both faces print.
#include "operator_script.hpp"

#include <gtest/gtest.h>

#include "recording_port.hpp"

namespace window {
namespace {

TEST(OperatorScript, ReadsEveryActionAndSkipsCommentsAndBlankLines) {
    const std::vector<Action> actions = readScript(
        "# a session\n"
        "\n"
        "click cmdREFH\n"
        "  send   # the word as composed\n"
        "select lstCurrent 4\n"
        "select lstTest -1\n"
        "arrow hscDiv right\n"
        "page scvDel up\n"
        "drag hscDiv 9900\n"
        "key scvDel PageDown\n"
        "tune 98.2\n"
        "tune ratio  9820 \n"
        "tune\n"
        "type txtB 1111 0000\r\n"
        "port fails\n"
        "port works\n"
        "enter txtFM\n"
        "enter cmdSLA\n"
        "escape txtDiv\n"
        "leave txtFM");
    ASSERT_EQ(actions.size(), 18u);
    const auto is = [&](std::size_t i, Verb verb, Control control, const char* line) {
        EXPECT_EQ(actions[i].verb, verb) << i;
        EXPECT_EQ(actions[i].control, control) << i;
        EXPECT_EQ(actions[i].line, line) << i;
    };
    is(0, Verb::Click, Control::cmdREFH, "click cmdREFH");
    is(1, Verb::Click, Control::cmdSend, "send");
    is(2, Verb::Select, Control::lstCurrent, "select lstCurrent 4");
    EXPECT_EQ(actions[2].number, 4);
    is(3, Verb::Select, Control::lstTest, "select lstTest -1");
    EXPECT_EQ(actions[3].number, -1);
    is(4, Verb::Arrow, Control::hscDiv, "arrow hscDiv right");
    EXPECT_EQ(actions[4].direction, Direction::Right);
    is(5, Verb::Page, Control::scvDel, "page scvDel up");
    EXPECT_EQ(actions[5].direction, Direction::Up);
    is(6, Verb::Drag, Control::hscDiv, "drag hscDiv 9900");
    EXPECT_EQ(actions[6].number, 9900);
    is(7, Verb::Key, Control::scvDel, "key scvDel PageDown");
    EXPECT_EQ(actions[7].key, BarKey::PageDown);
    is(8, Verb::Tune, Control::Form1, "tune 98.2");
    EXPECT_EQ(actions[8].unit, TuneUnit::MHz);
    EXPECT_EQ(actions[8].text, "98.2");
    EXPECT_EQ(actions[9].unit, TuneUnit::Ratio);
    EXPECT_EQ(actions[9].text, "9820");
    EXPECT_EQ(actions[10].text, "");
    is(11, Verb::Type, Control::txtB, "type txtB 1111 0000");
    EXPECT_EQ(actions[11].text, "1111 0000");
    EXPECT_EQ(actions[12].verb, Verb::PortFails);
    EXPECT_EQ(actions[13].verb, Verb::PortWorks);
    is(14, Verb::Enter, Control::txtFM, "enter txtFM");
    is(15, Verb::Enter, Control::cmdSLA, "enter cmdSLA");
    is(16, Verb::Escape, Control::txtDiv, "escape txtDiv");
    is(17, Verb::Leave, Control::txtFM, "leave txtFM");
}

TEST(OperatorScript, ALineThatIsNoActionIsToldWithItsNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"jump hscDiv",
         "line 1: no action \"jump\"; one of click, send, select, arrow, page, drag, key, tune, type, enter, "
         "escape, leave, port"},
        {"\nclick lblREFH", "line 2: \"lblREFH\" is no control that takes click; write it as: click BUTTON"},
        {"click", "line 1: write it as: click BUTTON"},
        {"send now", "line 1: write it as: send"},
        {"select lstPhase 3", "line 1: the number must be a whole number from -1 to 2"},
        {"select lstPhase x", "line 1: the number must be a whole number from -1 to 2"},
        {"arrow hscDiv up", "line 1: left or right for hscDiv"},
        {"page scvDel left", "line 1: up or down for scvDel"},
        {"drag hscDiv 13071", "line 1: the number must be a whole number from 7370 to 13070"},
        {"drag scvDel 49", "line 1: the number must be a whole number from 50 to 1000"},
        {"key hscDiv Tab", "line 1: no key \"Tab\"; one of Left Right Up Down PageUp PageDown Home End"},
        {"type cmdSend x", "line 1: \"cmdSend\" is no control that takes type; write it as: type BOX TEXT"},
        {"port broken", "line 1: write it as: port fails|works"},
        {"enter lstTest", "line 1: \"lstTest\" is no control that takes enter; write it as: enter BOX|BUTTON"},
        {"escape cmdSend", "line 1: \"cmdSend\" is no control that takes escape; write it as: escape BOX"},
        {"leave txtFM now", "line 1: write it as: leave BOX"},
    };
    for (const auto& [script, message] : cases) {
        try {
            readScript(script);
            ADD_FAILURE() << script << ": taken";
        } catch (const ScriptError& error) {
            EXPECT_STREQ(error.what(), message) << script;
        }
    }
}

TEST(OperatorScript, TheScriptedPortKeepsWritesAndFailsOnDemand) {
    saa1057::RecordingPort inner;
    ScriptedPort port(inner);
    port.Out32(888, 136);
    port.setFailing(true);
    try {
        port.Out32(890, 0);
        ADD_FAILURE() << "wrote while failing";
    } catch (const saa1057::PortError& error) {
        EXPECT_STREQ(error.what(), "LPT1: the write failed: No answer. Check the cable and the printer port's power.");
    }
    port.setFailing(false);
    port.Out32(890, 1);
    EXPECT_EQ(port.takeWrites(), (std::vector<std::pair<std::int16_t, std::int16_t>>{{888, 136}, {890, 1}}));
    EXPECT_TRUE(port.takeWrites().empty());
    EXPECT_EQ(inner.writes().size(), 2u);
}

TEST(OperatorScript, TheTranscriptPrintsAllAtTheStartThenOnlyWhatChanged) {
    Step step;
    step.shown.fill("");
    step.shown[static_cast<std::size_t>(Control::txtFM)] = "108";
    step.writes = {{888, 0}, {890, 1}};
    Transcript transcript;
    const std::string start = transcript.start(step);
    EXPECT_TRUE(start.starts_with("> start\nwrite 888 0\nwrite 890 1\nForm1:\nFrame2:\nFrame1:\n")) << start;
    EXPECT_NE(start.find("\ntxtFM: 108\n"), std::string::npos);
    EXPECT_EQ(std::count(start.begin(), start.end(), '\n'), 3 + 26);

    step.writes.clear();
    step.shown[static_cast<std::size_t>(Control::txtFM)] = "98.2";
    step.shown[static_cast<std::size_t>(Control::Label6)] = "Not sent: Device not ready";
    step.dialogs = {"LPT1: gone"};
    step.refused = "";
    EXPECT_EQ(transcript.after(readScript("tune 98.2").front(), step),
              "> tune 98.2\ndialog: LPT1: gone\nLabel6: Not sent: Device not ready\ntxtFM: 98.2\n");
    step.dialogs.clear();
    step.refused = "Nothing typed: the rule";
    EXPECT_EQ(transcript.after(readScript("tune").front(), step), "> tune\nrefused: Nothing typed: the rule\n");
}

}  // namespace
}  // namespace window
