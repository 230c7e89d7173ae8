/*
 * Runs the painting program in-process and reads its window the way a screen reader does, through
 * the tree of QAccessibleInterface nodes. A fixture starts the program with its own settings
 * folder and keeps the root node; small helpers search one level of the tree by role and name and
 * press nodes through their action interface. An object that records accessibility events shows
 * what a reader is told while it lives. Changes are mostly polled with WaitFor, since they can
 * arrive after the call that caused them. Dialog tests first arm a timer and then send the menu
 * command, because that command returns only once the dialog has ended.
 */
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAccessibleValueInterface>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "app/main_frame.h"
#include "document/daubery_doc.h"
#include "ids/daubery_ids.h"
#include "palettes/palette_colors.h"
#include "platform/framework/check_box.h"
#include "platform/framework/dialog.h"
#include "platform/framework/edit_ctrl.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/resources.h"
#include "platform/framework/wnd.h"
#include "platform/qt/qt_backend.h"
#include "qt_program.h"
#include "qt_test_support.h"
#include "support/temp_dir.h"
#include "view/daubery_view.h"
#include "view/tool_table.h"

namespace {
// A null node gives an empty list, as the loop tests the node before asking for its count. Null
// children are kept, so a position in the list equals the child index; callers test each entry.
std::vector<QAccessibleInterface*> Children(QAccessibleInterface* node)
{
    std::vector<QAccessibleInterface*> out;
    for (int i = 0; node && i < node->childCount(); ++i)
        out.push_back(node->child(i));
    return out;
}

// Looks at direct children only, compares the whole name and returns the first match. A null
// parent gives null, so a search inside a bar that is not in the tree ends in null instead of a
// crash.
QAccessibleInterface* Find(QAccessibleInterface* parent, QAccessible::Role role, const QString& name)
{
    for (QAccessibleInterface* c : Children(parent))
        if (c && c->role() == role && c->text(QAccessible::Name) == name)
            return c;
    return nullptr;
}

// Keeps the order of the children. Tests rely on this: they index the result by palette slot or
// tool row and split it where the tools end and the options begin.
std::vector<QAccessibleInterface*> WithRole(QAccessibleInterface* parent, QAccessible::Role role)
{
    std::vector<QAccessibleInterface*> out;
    for (QAccessibleInterface* c : Children(parent))
        if (c && c->role() == role)
            out.push_back(c);
    return out;
}

// A null node reads as an empty name, so the failure messages and the event recorder can call this
// without a check.
QString Name(QAccessibleInterface* node)
{
    return node ? node->text(QAccessible::Name) : QString();
}

// Presses through the action a screen reader calls, as Orca's "click" does.
void Press(QAccessibleInterface* node, const QString& action = QAccessibleActionInterface::pressAction())
{
    // A failed ASSERT leaves only this function; the test that called Press goes on, and its next
    // expectation then fails too.
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->actionInterface(), nullptr) << Name(node).toStdString();
    // The action has to be on offer before it is done. A disabled control offers none, as Undo
    // shows at start, so pressing one fails here by name.
    ASSERT_TRUE(node->actionInterface()->actionNames().contains(action)) << Name(node).toStdString();
    node->actionInterface()->doAction(action);
}

// The events a screen reader is told, while it lives: the tree's changes are told only
// while a reader listens.
class HeardEvents {
public:
    // Only one recorder may live at a time: a second would take over s_heard and set it to null
    // when it goes, leaving the first one deaf.
    HeardEvents()
    {
        // The target is set before the handler is installed and the bridge is switched on, so
        // events raised by the switching itself are already recorded.
        s_heard = &m_events;
        // Qt takes a plain function pointer here, which cannot carry an object; that is why Record
        // is static and finds the list through s_heard.
        m_previous = QAccessible::installUpdateHandler(&Record);
        // As the desktop's bridge does when a reader asks for the tree.
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    }
    // Undoes the constructor in reverse: the bridge goes quiet, the former handler returns, and
    // only then is the list let go, so no event is written to a list about to die.
    ~HeardEvents()
    {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(m_previous);
        s_heard = nullptr;
    }
    // A copy would not be the one s_heard points to, and its destructor would switch the bridge
    // off while the first recorder still listens.
    HeardEvents(const HeardEvents&) = delete;
    HeardEvents& operator=(const HeardEvents&) = delete;

    // Holds copies of what an event said, because the QAccessibleEvent may be gone once the
    // handler returns.
    struct Event {
        QAccessible::Event type;
        QString name;
        QAccessible::State changed;
    };
    // Searches everything heard since construction, not just what followed the last press. A test
    // that needs a fresh event must look for a type and name that cannot have come earlier.
    bool Heard(QAccessible::Event type, const QString& name) const
    {
        return std::any_of(m_events.begin(), m_events.end(),
                           [&](const Event& e) { return e.type == type && e.name == name; });
    }
    // The list itself, not a copy: it grows while WaitFor runs the event loop, so a polled
    // condition has to take begin() and end() anew at each try.
    const std::vector<Event>& Events() const { return m_events; }

private:
    static void Record(QAccessibleEvent* e)
    {
        if (!s_heard)
            return;
        // The name is read at the moment of the event, so a NameChanged entry carries the name the
        // node has when the change is told.
        Event seen{e->type(), Name(e->accessibleInterface()), {}};
        // Only a StateChanged event may be cast to this class. The flags tell which states
        // changed, not their new values: changed.checked is set when the mark goes on and also
        // when it goes off.
        if (e->type() == QAccessible::StateChanged)
            seen.changed = static_cast<QAccessibleStateChangeEvent*>(e)->changedStates();
        s_heard->push_back(seen);
    }
    static inline std::vector<Event>* s_heard = nullptr;
    QAccessible::UpdateHandler m_previous = nullptr;
    std::vector<Event> m_events;
};

class QtAccessibleTest : public ::testing::Test {
protected:
    // The settings variable is set before the program starts, so the program finds the test's
    // folder from its first read.
    void SetUp() override
    {
        // The tools and colours pressed here are kept in a settings folder of the test's
        // own, not handed to the next program the test process starts.
        const char* config = std::getenv("XDG_CONFIG_HOME");
        // Copied into a string at once, since the setenv below may invalidate the pointer getenv
        // returned.
        m_oldConfig = config ? config : "";
        setenv("XDG_CONFIG_HOME", m_config.Path("config").c_str(), 1);
        QtProgram program;
        const bool started = program.Start();
        // The pointers are taken over before the ASSERT. Google Test calls TearDown even when
        // SetUp fails, and it then still has an app to reset and a frame to look at.
        app = std::move(program.app);
        frame = program.frame;
        widget = program.widget;
        ASSERT_TRUE(started);
        root = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override
    {
        // Has to happen while the app still holds the window: whatever the test drew, the program
        // then closes with a document that counts as unchanged.
        if (frame && frame->View())
            frame->View()->GetDocument()->SetModifiedFlag(false);
        // The program goes before the variable is put back, so settings it may write on its way
        // out do not land in the user's folder.
        app.reset();
        setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
    }
    // Searches afresh at each call and gives null while the bar is hidden. Tests call it again
    // after a change instead of keeping the node.
    QAccessibleInterface* Bar(const char* name) { return Find(root, QAccessible::ToolBar, name); }
    // The framework's tip where a screen reader says the node lies: its centre.
    std::string TipAtCentreOf(QAccessibleInterface* node) const
    {
        // The node's rectangle is in screen coordinates in Qt's logical units, while the framework
        // counts device pixels inside the window. At a ratio of 2, a centre 10 right and 15 down
        // from the widget's corner becomes the point 20, 30.
        const QPointF local = widget->mapFromGlobal(node->rect().center()) * widget->devicePixelRatioF();
        return Framework::ToolTipAt(
            frame, POINT{static_cast<LONG>(std::floor(local.x())), static_cast<LONG>(std::floor(local.y()))});
    }

    // The only owner among these four. The frame, the widget and the root node are plain pointers,
    // to be used only until TearDown resets the app.
    std::unique_ptr<CDauberyApp> app;
    CMainFrame* frame = nullptr;
    QWidget* widget = nullptr;
    QAccessibleInterface* root = nullptr;

private:
    TempDir m_config;
    std::string m_oldConfig;
};
} // namespace

// Compares three views of each button: what the tree says, where its rectangle lies, and which tip
// the framework shows at that rectangle's centre. A button drawn in one place and reported in
// another fails on its tip.
TEST_F(QtAccessibleTest, TheBarsButtonsAreNamedAsTheirTipsAndLieWhereTheyAreDrawn)
{
    EXPECT_EQ(root->role(), QAccessible::Client);
    const QRect window = widget->window()->frameGeometry();
    struct Case {
        const char* bar;
        int buttons;
        // The colours' tips are their "#RRGGBB", which a reader is told after the name.
        bool tipIsDescription;
        bool checkable;
    };
    for (const Case& c : {Case{"Commands", 3, false, false}, Case{"Tools", 14, false, true},
                          Case{"Colours", kPaletteColorCount, true, true}}) {
        SCOPED_TRACE(c.bar);
        QAccessibleInterface* bar = Bar(c.bar);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->parent(), root);
        EXPECT_EQ(root->indexOfChild(bar) >= 0, true);
        // A bar of which one button is chosen reads as radio buttons.
        std::vector<QAccessibleInterface*> buttons =
            WithRole(bar, c.checkable ? QAccessible::RadioButton : QAccessible::Button);
        // In the command bar, where no button stays chosen, a single radio button is already an
        // error.
        EXPECT_TRUE(c.checkable || WithRole(bar, QAccessible::RadioButton).empty());
        // The tool bar's buttons are followed by the current tool's options.
        ASSERT_GE(static_cast<int>(buttons.size()), c.buttons);
        // Cuts the options off before the loop. Left in, a chosen option's mark would be added to
        // the chosen tool's, and the count of one below would fail.
        buttons.resize(static_cast<std::size_t>(c.buttons));
        QStringList names;
        int checked = 0;
        for (QAccessibleInterface* b : buttons) {
            const QString name = Name(b);
            SCOPED_TRACE(name.toStdString());
            EXPECT_FALSE(name.isEmpty());
            // Names must differ within a bar because Find returns the first match; a second button
            // of the same name could never be reached by it.
            EXPECT_FALSE(names.contains(name)) << "named twice";
            names << name;
            EXPECT_EQ(b->parent(), bar);
            EXPECT_TRUE(bar->rect().contains(b->rect())) << "outside its bar";
            EXPECT_TRUE(window.contains(b->rect()));
            // The way back from place to node: the hit test at the centre has to give the very
            // same interface pointer, not just an equal node.
            EXPECT_EQ(bar->childAt(b->rect().center().x(), b->rect().center().y()), b);
            // A tool's tip names its letter too, which reads apart as its shortcut.
            const QString key = b->text(QAccessible::Accelerator);
            // Three cases: a colour's tip is its description; a button without a key has its name
            // as tip; with a key, the key follows in brackets, so a name "Pen" with key "P" would
            // need the tip "Pen (P)".
            const QString tip = c.tipIsDescription ? b->text(QAccessible::Description)
                                : key.isEmpty()    ? name
                                                   : name + " (" + key + ")";
            EXPECT_EQ(TipAtCentreOf(b), tip.toStdString());
            EXPECT_EQ(b->state().checkable, c.checkable);
            // The flag is a one-bit field, so adding it counts the chosen buttons.
            checked += b->state().checked;
        }
        EXPECT_EQ(checked, c.checkable ? 1 : 0) << "one tool and one colour are chosen";
    }

    // At start the brush draws in black.
    EXPECT_TRUE(Find(Bar("Tools"), QAccessible::RadioButton, "Brush")->state().checked);
    EXPECT_TRUE(Find(Bar("Colours"), QAccessible::RadioButton, "Black")->state().checked);
    const std::vector<QAccessibleInterface*> colours = WithRole(Bar("Colours"), QAccessible::RadioButton);
    struct Colour {
        // The position among the colour bar's radio buttons, which follow the palette's order; the
        // loop above has already shown that there are kPaletteColorCount of them.
        int slot;
        const char* name;
        const char* hex;
    };
    for (const Colour& c : {Colour{0, "Black", "#000000"}, Colour{1, "Dark grey", "#808080"},
                            Colour{15, "Light grey", "#C0C0C0"}, Colour{16, "Red", "#FF0000"},
                            Colour{27, "Orange", "#FF8040"}}) {
        EXPECT_EQ(Name(colours[c.slot]), c.name);
        EXPECT_EQ(colours[c.slot]->text(QAccessible::Description), c.hex);
    }

    // Undo has nothing to undo yet: disabled, and a reader cannot press it.
    QAccessibleInterface* undo = Find(Bar("Commands"), QAccessible::Button, "Undo");
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(WaitFor([&] { return undo->state().disabled; }));
    // This empty list is what makes Press refuse a disabled button.
    EXPECT_TRUE(undo->actionInterface()->actionNames().isEmpty());
    EXPECT_FALSE(Find(Bar("Commands"), QAccessible::Button, "Show/hide tool box")->state().disabled);

    EXPECT_NE(Find(Bar("Tools"), QAccessible::Graphic, "Tool options"), nullptr);
    EXPECT_NE(
        Find(Bar("Colours"), QAccessible::Graphic, "Foreground colour: Black, background colour: White"),
        nullptr);
    QAccessibleInterface* canvas = Find(root, QAccessible::Graphic, "Picture");
    ASSERT_NE(canvas, nullptr);
    const CDIBSectionLiteEx& picture = frame->View()->GetDocument()->m_picture;
    // Built from the document's own size, so it holds for whatever size a new picture has: 640 by
    // 480 would read "640 x 480 pixels, Brush".
    EXPECT_EQ(canvas->text(QAccessible::Description),
              QString("%1 x %2 pixels, Brush").arg(picture.Width()).arg(picture.Height()));
    EXPECT_TRUE(window.contains(canvas->rect()));

    // The status bar's panes read as texts; one of them is the picture's size.
    const std::vector<QAccessibleInterface*> statusBars = WithRole(root, QAccessible::StatusBar);
    ASSERT_EQ(statusBars.size(), 1u);
    const std::vector<QAccessibleInterface*> panes = WithRole(statusBars[0], QAccessible::StaticText);
    EXPECT_TRUE(std::any_of(panes.begin(), panes.end(), [&](QAccessibleInterface* pane) {
        // Only the start is compared, as the pane may go on after the size. It uses the sign ×
        // where the canvas description has the letter x.
        return Name(pane).startsWith(QString("%1 × %2").arg(picture.Width()).arg(picture.Height())) &&
               statusBars[0]->rect().contains(pane->rect());
    }));
}

TEST_F(QtAccessibleTest, PressingThroughTheActionDoesWhatATapDoesAndIsTold)
{
    // Made before the first press: events that come while nothing records are lost.
    HeardEvents heard;
    QAccessibleInterface* pen = Find(Bar("Tools"), QAccessible::RadioButton, "Pen");
    Press(pen);
    EXPECT_TRUE(WaitFor([&] { return frame->m_nCurrentTool == ID_TOOL_PEN; }));
    EXPECT_TRUE(WaitFor([&] { return pen->state().checked; }));
    // Read without waiting, since the Pen's mark is already on; choosing one tool must have taken
    // the mark from the other.
    EXPECT_FALSE(Find(Bar("Tools"), QAccessible::RadioButton, "Brush")->state().checked);
    QAccessibleInterface* canvas = Find(root, QAccessible::Graphic, "Picture");
    EXPECT_TRUE(canvas->text(QAccessible::Description).endsWith(", Pen"));
    EXPECT_TRUE(WaitFor([&] { return heard.Heard(QAccessible::DescriptionChanged, "Picture"); }));
    // The flag says only that the mark flipped. That it went on, not off, is known from the state
    // polled above.
    EXPECT_TRUE(std::any_of(heard.Events().begin(), heard.Events().end(), [](const HeardEvents::Event& e) {
        return e.type == QAccessible::StateChanged && e.name == "Pen" && e.changed.checked;
    })) << "the checked mark's change is told";

    Press(Find(Bar("Colours"), QAccessible::RadioButton, "Red"));
    EXPECT_TRUE(WaitFor([&] { return frame->m_crFore == RGB(255, 0, 0); }));
    // The node's name spells out both colours, so a new foreground colour reaches the reader as a
    // change of name, with the background still White.
    EXPECT_TRUE(WaitFor([&] {
        return heard.Heard(QAccessible::NameChanged, "Foreground colour: Red, background colour: White");
    }));

    // The tool box hidden from the command bar leaves the tree, and comes back.
    Press(Find(Bar("Commands"), QAccessible::Button, "Show/hide tool box"));
    EXPECT_TRUE(WaitFor([&] { return Bar("Tools") == nullptr; }));
    // The old pointer is asked only whether it is still valid. After the bar returns, the Pen is
    // looked up by name again, since the new bar may have other nodes.
    EXPECT_FALSE(pen->isValid()) << "a node of a hidden bar is gone";
    Press(Find(Bar("Commands"), QAccessible::Button, "Show/hide tool box"));
    EXPECT_TRUE(WaitFor([&] { return Bar("Tools") != nullptr; }));
    EXPECT_TRUE(Find(Bar("Tools"), QAccessible::RadioButton, "Pen")->state().checked);
}

// Walks the whole tool table: each row's tool is pressed, its options are compared with the row's
// bands, and one option not yet chosen is pressed to see that the row's value follows.
TEST_F(QtAccessibleTest, TheCurrentToolsOptionsArePressedWhereTheOptionPictureShowsThem)
{
    // The number of radio buttons that are tools. Those after them in the bar are the current
    // tool's options.
    const int tools = static_cast<int>(ToolTable().size());
    for (const CToolRow& row : ToolTable()) {
        SCOPED_TRACE(PromptPart(row.id, true));
        // The row's address minus the start of the table is its index, which is also its button's
        // index in the bar. This works only while the loop takes rows by reference; a copy would
        // have an unrelated address.
        Press(WithRole(Bar("Tools"),
                       QAccessible::RadioButton)[static_cast<std::size_t>(&row - ToolTable().data())]);
        ASSERT_TRUE(WaitFor([&] { return frame->m_nCurrentTool == static_cast<int>(row.id); }));
        std::vector<QAccessibleInterface*> options = WithRole(Bar("Tools"), QAccessible::RadioButton);
        options.erase(options.begin(), options.begin() + tools);
        // A row without an option getter must show no options at all, not merely unusable ones.
        ASSERT_EQ(options.size(), row.option ? row.bands.size() : 0u);
        if (options.empty())
            continue;
        const QRect picture = Find(Bar("Tools"), QAccessible::Graphic, "Tool options")->rect();
        QStringList names;
        // Ends as the last option without a mark. Pressing one already chosen would prove nothing,
        // as the value would be right beforehand.
        QAccessibleInterface* other = nullptr;
        for (QAccessibleInterface* option : options) {
            EXPECT_FALSE(names.contains(Name(option))) << Name(option).toStdString();
            names << Name(option);
            EXPECT_TRUE(picture.contains(option->rect())) << Name(option).toStdString();
            EXPECT_TRUE(option->state().checkable);
            if (!option->state().checked)
                other = option;
        }
        EXPECT_EQ(std::count_if(options.begin(), options.end(), [](auto* o) { return o->state().checked; }),
                  1);
        // Another option pressed is the tool's option, as a tap on its band makes it.
        ASSERT_NE(other, nullptr);
        // Options stand in the order of the row's bands, so the position carries over: the third
        // option gives 2, and the tool's value must become that of bands[2].
        const int band = static_cast<int>(std::find(options.begin(), options.end(), other) - options.begin());
        Press(other);
        EXPECT_TRUE(
            WaitFor([&] { return row.option(*frame) == row.bands[static_cast<std::size_t>(band)].value; }));
        if (row.optionIsZoom) {
            // The zoom is a one-shot tool: the zoom chosen, the tool before it comes back;
            // the text tool that follows is chosen only at zoom 1.
            Framework::DeliverMenuCommand(frame, ID_VIEW_ACTUAL_SIZE);
            EXPECT_TRUE(WaitFor([&] { return row.option(*frame) == 1; }));
            continue;
        }
        // Not reached for the zoom, whose press brings the former tool back and with it other
        // options in the bar.
        EXPECT_TRUE(other->state().checked);
        if (row.id == ID_TOOL_LINE) {
            EXPECT_EQ(names, QStringList({"Line 1 pixel wide", "Line 3 pixels wide", "Line 5 pixels wide",
                                          "Line 7 pixels wide"}));
        }
    }
}

TEST_F(QtAccessibleTest, TheTextBoxOnThePictureIsAFieldNamedAsItsTool)
{
    ASSERT_TRUE(DragTextBox(frame, widget));
    QAccessibleInterface* canvas = Find(root, QAccessible::Graphic, "Picture");
    // The field is a child of the canvas and not of the root, so a search from the root would not
    // find it.
    QAccessibleInterface* box = Find(canvas, QAccessible::EditableText, "Text");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(canvas->rect().contains(box->rect()));
    EXPECT_TRUE(box->state().focused);
    EXPECT_TRUE(box->state().multiLine);
    // The keys go to the program's main widget; that the text arrives in the box shows that it has
    // the keyboard focus the tree claims.
    QTest::keyClicks(widget, "hi");
    EXPECT_TRUE(WaitFor([&] { return box->text(QAccessible::Value) == "hi"; }));
    EXPECT_EQ(box->textInterface()->cursorPosition(), 2);
}

TEST_F(QtAccessibleTest, TheCanvasScrollBarsReadTheirPositions)
{
    HeardEvents heard;
    // From the menu, as the window's own menu bar sends it.
    dynamic_cast<QtBackend&>(QtSystem()).PostMenuCommand(frame, ID_VIEW_ZOOM_8);
    QAccessibleInterface* canvas = Find(root, QAccessible::Graphic, "Picture");
    // The command is posted, not carried out at once, so the bars are awaited. ASSERT is needed
    // because the next lines index the list.
    ASSERT_TRUE(WaitFor([&] { return WithRole(canvas, QAccessible::ScrollBar).size() == 2; }));
    EXPECT_TRUE(WaitFor([&] { return heard.Heard(QAccessible::ObjectCreated, ""); }))
        << "the new bars are told";
    // The horizontal bar is expected first; the comparison of width and height below would catch a
    // changed order.
    QAccessibleInterface* horizontal = WithRole(canvas, QAccessible::ScrollBar)[0];
    QAccessibleValueInterface* value = horizontal->valueInterface();
    ASSERT_NE(value, nullptr);
    // The position before the wheel is turned. The maximum has to lie above it, or the scroll
    // below could not raise it.
    const int before = value->currentValue().toInt();
    EXPECT_EQ(before, frame->View()->GetDeviceScrollPosition().x);
    EXPECT_GT(value->maximumValue().toInt(), before);
    EXPECT_TRUE(canvas->rect().contains(horizontal->rect()));
    EXPECT_GT(horizontal->rect().width(), horizontal->rect().height());
    // Shift and the wheel scroll sideways, as a user does.
    const QPointF at = widget->mapFromGlobal(QPointF(canvas->rect().center()));
    // The delta is purely vertical and negative; with Shift held it has to raise the horizontal
    // position.
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &wheel);
    EXPECT_TRUE(WaitFor([&] { return value->currentValue().toInt() > before; }));
    EXPECT_EQ(value->currentValue().toInt(), frame->View()->GetDeviceScrollPosition().x);
    EXPECT_TRUE(WaitFor([&] {
        return std::any_of(heard.Events().begin(), heard.Events().end(),
                           [](const HeardEvents::Event& e) { return e.type == QAccessible::ValueChanged; });
    }));
}

namespace {
// Runs `look` on the program's dialog once it is up; the dialog is the caller's to end.
void WhenDialogShows(std::function<void(CDialog*)> look)
{
    // A timer is used because the caller is stuck inside the command while the dialog runs; the
    // dialog's own event loop fires it. So this must be called before the command that opens the
    // dialog.
    auto* timer = new QTimer;
    timer->setInterval(5);
    // The function is copied into the lambda, but what it refers to are the test's locals. They
    // are still there when it runs, as the command has not returned yet.
    QObject::connect(timer, &QTimer::timeout, [timer, look] {
        for (CWnd* w : FrameworkState::Get().topLevels)
            if (auto* dialog = dynamic_cast<CDialog*>(w)) {
                QWidget* surface = QtClientWidget(&QtSystem(), dialog);
                // Not shown or not fully painted yet: leaving without stopping the timer means
                // another try 5 milliseconds later.
                if (!surface || !surface->isVisible() || dialog->HasInvalidArea())
                    return;
                // Stopped before the call, because look polls with WaitFor and so runs the event
                // loop; a timer still ticking would start look a second time inside the first.
                timer->stop();
                // Deleting it here directly would destroy the lambda that is running. The deferred
                // deletion waits until control is back in the loop that fired the timer.
                timer->deleteLater();
                look(dialog);
                // Leaves the loop over the windows at once: look may have ended the dialog and so
                // changed the list being walked.
                return;
            }
    });
    timer->start();
}

// Asked after a command has returned, to see that no dialog stayed behind in the framework's list
// of top-level windows.
bool ADialogIsUp()
{
    const auto& tops = FrameworkState::Get().topLevels;
    return std::any_of(tops.begin(), tops.end(),
                       [](CWnd* w) { return dynamic_cast<CDialog*>(w) != nullptr; });
}
} // namespace

TEST_F(QtAccessibleTest, EveryDialogsControlsAreNamedWithTheirRolesStatesAndPlaces)
{
    // One dialog with the names a reader must find, in child order. The lists are compared whole,
    // so a missing, extra or misplaced control fails. The buttons default to OK and Cancel; Font
    // alone gives its own pair, spelled "Ok".
    struct Case {
        const char* caption;
        UINT command;
        std::vector<QString> fields; // the edit fields' names, in order
        std::vector<QString> checkBoxes;
        std::vector<QString> lists;
        std::vector<QString> buttons = {"OK", "Cancel"};
    };
    const Case cases[] = {
        {"Attributes", ID_IMAGE_ATTRIBUTES, {"Width:", "Height:", "File name:", "Size on disk:"}, {}, {}},
        {"Stretch", ID_IMAGE_STRETCH, {"Horizontal:", "Vertical:"}, {}, {}},
        {"Rotate", ID_IMAGE_ROTATE, {"Angle:"}, {}, {}},
        {"Resize", ID_IMAGE_RESIZE, {"Width:", "Height:"}, {"Keep aspect ratio", "Smooth"}, {}},
        {"Edit Colours", ID_EDIT_COLORS, {"Red:", "Green:", "Blue:", "Hue:", "Sat:", "Val:", "Hex:"}, {}, {}},
        // Its labels stand above the fields and lists.
        {"Font", ID_FONT_INFO, {"Size", "Sample"}, {}, {"Typeface", "Font style"}, {"Ok", "Cancel"}},
        {"To:", ID_FILE_SEND_MAIL, {"To:", "Subject", "Message's text"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        bool looked = false;
        // The checks run inside the dialog's loop, while DeliverMenuCommand below is still
        // waiting, so capturing by reference is sound here.
        WhenDialogShows([&](CDialog* dialog) {
            looked = true;
            QAccessibleInterface* top =
                QAccessible::queryAccessibleInterface(QtClientWidget(&QtSystem(), dialog));
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(top->role(), QAccessible::Dialog);
            EXPECT_EQ(Name(top), c.caption);
            const QRect area = top->rect();
            int focused = 0;
            for (QAccessibleInterface* node : Children(top)) {
                ASSERT_NE(node, nullptr);
                SCOPED_TRACE(Name(node).toStdString());
                EXPECT_TRUE(area.contains(node->rect())) << "outside the dialog";
                EXPECT_FALSE(node->rect().isEmpty());
                // Only static texts may lack a name; for every other role an empty name would
                // leave the reader with nothing to say.
                if (node->role() != QAccessible::StaticText) {
                    EXPECT_FALSE(Name(node).isEmpty()) << "an unnamed control, role " << node->role();
                }
                focused += node->state().focused;
                // The tree must agree with itself: the node that calls itself focused is the one
                // its parent gives as focus child.
                if (node->state().focused) {
                    EXPECT_EQ(top->focusChild(), node);
                }
            }
            EXPECT_EQ(focused, 1) << "the focus is on one control";

            std::vector<QString> fields;
            for (QAccessibleInterface* field : WithRole(top, QAccessible::EditableText)) {
                fields.push_back(Name(field));
                QAccessibleTextInterface* text = field->textInterface();
                ASSERT_NE(text, nullptr);
                // The range from 0 to -1 has to give the whole text, the same as the field's
                // value.
                EXPECT_EQ(text->text(0, -1), field->text(QAccessible::Value));
                EXPECT_TRUE(field->state().focusable);
                EXPECT_LE(text->cursorPosition(), text->characterCount());
            }
            EXPECT_EQ(fields, c.fields);
            // The first field has the focus with all its text selected, and says so.
            QAccessibleInterface* first = top->focusChild();
            ASSERT_NE(first, nullptr);
            if (first->textInterface() && first->textInterface()->characterCount() > 0) {
                // Start at -1, which no selection has, so a call that leaves them unset cannot
                // pass as a selection from 0.
                int start = -1, end = -1;
                first->textInterface()->selection(0, &start, &end);
                EXPECT_EQ(start, 0);
                EXPECT_EQ(end, first->textInterface()->characterCount());
            }

            std::vector<QString> boxes;
            for (QAccessibleInterface* box : WithRole(top, QAccessible::CheckBox)) {
                boxes.push_back(Name(box));
                EXPECT_TRUE(box->state().checkable);
                const bool was = box->state().checked;
                // Check boxes are worked through the toggle action, not press. The earlier state
                // is kept because the test must hold whether the box opens on or off.
                Press(box, QAccessibleActionInterface::toggleAction());
                EXPECT_TRUE(WaitFor([&] { return box->state().checked != was; }));
                EXPECT_TRUE(box->state().focused) << "as a tap, the toggle takes the focus";
            }
            EXPECT_EQ(boxes, c.checkBoxes);

            // A list reads its entries, the chosen one selected; a reader selects another
            // as a tap does.
            std::vector<QString> lists;
            for (QAccessibleInterface* list : WithRole(top, QAccessible::List)) {
                lists.push_back(Name(list));
                const std::vector<QAccessibleInterface*> items = WithRole(list, QAccessible::ListItem);
                ASSERT_GE(items.size(), 2u) << Name(list).toStdString();
                EXPECT_LE(
                    std::count_if(items.begin(), items.end(), [](auto* i) { return i->state().selected; }),
                    1);
                // Entries in view lie inside the list; a reader presses one of those.
                auto inView = std::find_if(items.begin(), items.end(), [&](QAccessibleInterface* i) {
                    // Both conditions matter: an entry already selected would prove nothing, and
                    // one scrolled out of view has no place inside the list where a tap could
                    // land.
                    return !i->state().selected && list->rect().contains(i->rect());
                });
                ASSERT_NE(inView, items.end()) << Name(list).toStdString();
                QAccessibleInterface* other = *inView;
                Press(other);
                EXPECT_TRUE(WaitFor([&] { return other->state().selected; })) << Name(other).toStdString();
                EXPECT_TRUE(list->state().focused);
            }
            EXPECT_EQ(lists, c.lists);

            for (const QString& label : c.buttons) {
                QAccessibleInterface* button = Find(top, QAccessible::Button, label);
                ASSERT_NE(button, nullptr) << label.toStdString();
                EXPECT_TRUE(button->state().focusable);
            }
            // Comes last, because it ends the dialog whose nodes are used above, and it is what
            // lets the command below return.
            Press(Find(top, QAccessible::Button, "Cancel"));
        });
        Framework::DeliverMenuCommand(frame, c.command);
        // Without this a dialog that never opened would pass, since none of the checks in the
        // lambda would have run.
        EXPECT_TRUE(looked);
        EXPECT_FALSE(ADialogIsUp()) << "Cancel pressed by a reader ends the dialog";
    }
}

TEST_F(QtAccessibleTest, TheAboutBoxsLinksReadAsLinksAReaderCanFollow)
{
    bool looked = false;
    WhenDialogShows([&](CDialog* dialog) {
        looked = true;
        QAccessibleInterface* top =
            QAccessible::queryAccessibleInterface(QtClientWidget(&QtSystem(), dialog));
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->role(), QAccessible::Dialog);
        const std::vector<QAccessibleInterface*> links = WithRole(top, QAccessible::Link);
        ASSERT_EQ(links.size(), 2u);
        EXPECT_EQ(Name(links[0]), "http://daubery.example/");
        for (QAccessibleInterface* link : links) {
            EXPECT_TRUE(top->rect().contains(link->rect()));
            // The list is compared whole: a link offers press and no other action.
            EXPECT_EQ(link->actionInterface()->actionNames(),
                      QStringList{QAccessibleActionInterface::pressAction()});
        }
        EXPECT_FALSE(WithRole(top, QAccessible::StaticText).empty());
        dialog->EndDialog(IDCANCEL);
        // The dialog is ended by a direct call from the timer, not by an event delivered to it, so
        // the backend's work after a delivery is run by hand.
        dynamic_cast<QtBackend&>(QtSystem()).AfterDelivery();
    });
    Framework::DeliverMenuCommand(frame, ID_APP_ABOUT);
    EXPECT_TRUE(looked);
}

TEST_F(QtAccessibleTest, AReaderTypingInAFieldMovesItsCaretAndIsTold)
{
    bool looked = false;
    WhenDialogShows([&](CDialog* dialog) {
        looked = true;
        // Lives only within the lambda, so the bridge is off again by the time the command
        // returns.
        HeardEvents heard;
        QAccessibleInterface* top =
            QAccessible::queryAccessibleInterface(QtClientWidget(&QtSystem(), dialog));
        QAccessibleInterface* width = Find(top, QAccessible::EditableText, "Width:");
        ASSERT_NE(width, nullptr);
        // The framework's own control, fetched beside its node so that the caret can be compared
        // on both sides.
        auto* edit = dynamic_cast<CEdit*>(FrameworkState::Get().focus);
        ASSERT_NE(edit, nullptr);
        // Typed over the selection, as a user types.
        QTest::keyClicks(QtClientWidget(&QtSystem(), dialog), "123");
        EXPECT_TRUE(WaitFor([&] { return width->text(QAccessible::Value) == "123"; }));
        // The field opens with its text selected, so the typing replaces it: three characters,
        // caret behind the third.
        EXPECT_EQ(width->textInterface()->cursorPosition(), 3);
        EXPECT_TRUE(WaitFor([&] { return heard.Heard(QAccessible::TextUpdated, "Width:"); }));
        width->textInterface()->setCursorPosition(1);
        // Read without waiting: a caret set through the text interface must have reached the
        // control when the call returns.
        EXPECT_EQ(edit->GetCaret(), 1);
        EXPECT_TRUE(WaitFor([&] { return heard.Heard(QAccessible::TextCaretMoved, "Width:"); }));
        Press(Find(top, QAccessible::Button, "Cancel"));
    });
    Framework::DeliverMenuCommand(frame, ID_IMAGE_ATTRIBUTES);
    EXPECT_TRUE(looked);
    EXPECT_FALSE(ADialogIsUp());
}

namespace {
// A window that draws three buttons of its own, the focus ring on one of them while the
// window has the focus.
class RingedParts : public CWnd {
public:
    // Builds the parts anew at each call, so a changed ring or focus shows at the next question.
    // The squares are 20 wide and touch: part 1, named "B", spans 20 to 40.
    std::vector<AccessiblePart> GetAccessibleParts() override
    {
        std::vector<AccessiblePart> parts;
        for (int i = 0; i < 3; ++i) {
            AccessiblePart part;
            part.name = std::string(1, static_cast<char>('A' + i));
            part.rect = CRect(i * 20, 0, i * 20 + 20, 20);
            part.state.focusable = true;
            // Both conditions are needed: the ring alone, in a window without the focus, must not
            // claim the focus for a part.
            part.state.focused = i == ring && GetFocus() == this;
            parts.push_back(part);
        }
        return parts;
    }
    // Index of the part with the ring, starting at "B". Changing it tells nobody; the test has to
    // run the backend's AfterDelivery for the reader to hear of it.
    int ring = 1;
};
} // namespace

TEST(QtAccessibleFocusTest, TheFocusGoesToTheRingedPartOfTheFocusedWindow)
{
    // Called for its effect: the backend has to exist before the first window is made, as this
    // test has no fixture to start it.
    QtSystem();
    PatternWindow top;
    ASSERT_TRUE(top.CreateTopLevel("ringed", 200, 100));
    RingedParts bar;
    // The child is 60 by 20, exactly the room the three parts fill.
    ASSERT_TRUE(bar.CreateChild(&top, CRect(10, 10, 70, 30), 1));
    QWidget* widget = ShownClientWidget(top);
    ASSERT_NE(widget, nullptr);
    widget->activateWindow();
    widget->setFocus();
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(widget);
    auto& backend = dynamic_cast<QtBackend&>(QtSystem());
    {
        // The inner block ends the recording before the windows are destroyed, so the bridge is
        // off by then.
        HeardEvents heard;
        bar.SetFocus();
        backend.AfterDelivery();
        EXPECT_TRUE(WaitFor([&] { return heard.Heard(QAccessible::Focus, "B"); }));
        ASSERT_NE(root->focusChild(), nullptr);
        EXPECT_EQ(Name(root->focusChild()), "B");
        // The bar is the root's first child. Asked at either level, the focus has to resolve to
        // the part, not stop at the bar.
        EXPECT_EQ(Name(root->child(0)->focusChild()), "B");
        // The ring moves: the reader follows it.
        bar.ring = 2;
        backend.AfterDelivery();
        EXPECT_TRUE(WaitFor([&] { return heard.Heard(QAccessible::Focus, "C"); }));
        // The parts are children in the order they were built, so index 2 is "C" and index 1 the
        // "B" that must have lost the focus.
        EXPECT_TRUE(root->child(0)->child(2)->state().focused);
        EXPECT_FALSE(root->child(0)->child(1)->state().focused);
    }
    top.DestroyWindow();
}
