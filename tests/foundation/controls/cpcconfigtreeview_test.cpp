/*
 * Exercises TCPCConfigTreeView on one small tree that SetUp builds anew for each test: lookup by
 * key path, the radio and check box rules, mouse and keyboard input, and copying from tree to
 * tree. The tests keep raw node pointers into that tree, so a pointer is good only while its node
 * lives. ToggleNode asks OnNodeChecking and reports through OnNodeChecked, while Select and
 * SetChecked change the state without that report. Several tests therefore count events as well as
 * read flags, since the flags alone cannot tell the two roads apart.
 */
#include "foundation/controls/cpcconfigtreeview.h"
#include "tests/foundation/controls/uitest.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Tag
//   Ret (group): BR, P
//   Mode (group): radio Html, Xhtml, Xml
//   Ret (a second group of the same key, never reached)
// Tag2: box Ret
class ConfigTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree = std::make_unique<TCPCConfigTreeView>();
        tag = tree->AddGroupNode(nullptr, QStringLiteral("タグ"), QStringLiteral("Tag"));
        ret = tree->AddGroupNode(tag, QStringLiteral("改行"), QStringLiteral("Ret"));
        br = tree->AddCheckBoxNode(ret, QStringLiteral("<BR>"), QStringLiteral("BR"));
        p = tree->AddCheckBoxNode(ret, QStringLiteral("<P>"), QStringLiteral("P"));
        mode = tree->AddGroupNode(tag, QStringLiteral("形式"), QStringLiteral("Mode"));
        html = tree->AddRadioNode(mode, QStringLiteral("HTML"), QStringLiteral("Html"));
        xhtml = tree->AddRadioNode(mode, QStringLiteral("XHTML"), QStringLiteral("Xhtml"));
        xml = tree->AddRadioNode(mode, QStringLiteral("XML"), QStringLiteral("Xml"));
        tree->AddGroupNode(tag, QStringLiteral("二つ目"), QStringLiteral("Ret"));
        auto* tag2 = tree->AddGroupNode(nullptr, QStringLiteral("タグ2"), QStringLiteral("Tag2"));
        // The key Ret stands under Tag as well; only the whole path Tag2\Ret tells this box from
        // that group.
        tag2Ret = tree->AddCheckBoxNode(tag2, QStringLiteral("r"), QStringLiteral("Ret"));
        // An expanded parent gives br a visible row to click on, and the copy test needs Ret open
        // beside a closed Mode.
        tree->expandAll();
    }

public:
    // Public because the path table takes pointers to members such as &ConfigTree::tag, and C++
    // refuses that for protected members named through the base class, even inside a test derived
    // from it.
    std::unique_ptr<TCPCConfigTreeView> tree;
    TCPCTreeNode *tag {}, *ret {}, *br {}, *p {}, *mode {}, *html {}, *xhtml {}, *xml {}, *tag2Ret {};
};

TEST_F(ConfigTree, FindsNodesByKeyPathOrAnswersNone)
{
    struct Case {
        const char* path;
        TCPCTreeNode* ConfigTree::*expected;  // nullptr member: no node
    };
    const Case cases[] = {
        { "Tag", &ConfigTree::tag },
        { "Tag\\Ret", &ConfigTree::ret },  // the first sibling of that key
        { "Tag\\Ret\\BR", &ConfigTree::br },
        { "Tag\\Ret\\P", &ConfigTree::p },
        { "Tag\\Mode\\Xml", &ConfigTree::xml },
        { "Tag2\\Ret", &ConfigTree::tag2Ret },
        { "", nullptr },
        { "tag\\Ret\\BR", nullptr },  // key names compare case-sensitively
        { "Tag\\Ret\\BR\\X", nullptr },
        { "Tag\\Nothing\\BR", nullptr },
        { "Ret", nullptr },  // only from the root
        { "Tag\\", &ConfigTree::tag },  // a trailing separator ends the path
        { "\\Tag", nullptr },
    };
    for (const Case& c : cases) {
        // A null member pointer must not be applied to an object, so it is turned into the
        // expected null node first.
        TCPCTreeNode* want = c.expected ? this->*c.expected : nullptr;
        EXPECT_EQ(tree->FindNodeByPath(QString::fromUtf8(c.path)), want) << c.path;
    }
}

TEST_F(ConfigTree, ItemNodesNeedAParent)
{
    // Both adders have one signature, so a single loop covers them; the radio adder reports the
    // same text, "CheckBox Items" included.
    for (auto add : { &TCPCConfigTreeView::AddCheckBoxNode, &TCPCConfigTreeView::AddRadioNode }) {
        try {
            (tree.get()->*add)(nullptr, QStringLiteral("x"), QString());
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "CheckBox Items need a parent!");
        }
    }
    // Tag and Tag2 are still the only roots: a refused add must not leave a stray top-level node
    // behind.
    EXPECT_EQ(tree->topLevelItemCount(), 2);
}

TEST_F(ConfigTree, RadioGroupsKeepExactlyOneChecked)
{
    // The first radio of a group came in checked.
    EXPECT_TRUE(html->Checked());
    EXPECT_FALSE(xhtml->Checked());
    EXPECT_FALSE(xml->Checked());

    struct Step {
        const char* what;
        std::function<void()> act;
        bool html, xhtml, xml;
        // A running total since the first step, not the events of this step alone.
        int checkedEvents;
    };
    int events = 0;
    tree->OnNodeChecked = [&](TCPCTreeNode*) { ++events; };
    // The steps build on one another, so their order matters. The total goes 1, 1, 1, 2, 2:
    // toggling the checked xml again, selecting xhtml and deleting html add nothing to it.
    const Step steps[] = {
        { "toggle xml", [&] { tree->ToggleNode(xml); }, false, false, true, 1 },
        { "toggle checked xml stays", [&] { tree->ToggleNode(xml); }, false, false, true, 1 },
        { "Select xhtml (no event)", [&] { xhtml->Select(); }, false, true, false, 1 },
        { "toggle html", [&] { tree->ToggleNode(html); }, true, false, false, 2 },
        { "delete checked html: first remaining takes over", [&] { delete html; html = nullptr; }, false, true, false, 2 },
    };
    for (const Step& s : steps) {
        s.act();
        // The last step deletes html and nulls the pointer, so its flag can no longer be read.
        if (html) {
            EXPECT_EQ(html->Checked(), s.html) << s.what;
        }
        EXPECT_EQ(xhtml->Checked(), s.xhtml) << s.what;
        EXPECT_EQ(xml->Checked(), s.xml) << s.what;
        EXPECT_EQ(events, s.checkedEvents) << s.what;
    }
    // A radio added to a group that already has its checked node comes in off.
    TCPCTreeNode* late = tree->AddRadioNode(mode, QStringLiteral("late"), QStringLiteral("Late"));
    EXPECT_FALSE(late->Checked());
    EXPECT_TRUE(xhtml->Checked());
}

TEST_F(ConfigTree, CheckBoxesFlipAndTheCheckingEventMayRefuse)
{
    QList<TCPCTreeNode*> checked;
    bool allow = true;
    tree->OnNodeChecking = [&](TCPCTreeNode*) { return allow; };
    tree->OnNodeChecked = [&](TCPCTreeNode* n) { checked << n; };
    tree->ToggleNode(br);
    EXPECT_TRUE(br->Checked());
    allow = false;
    // A refused toggle leaves the box checked and must not reach OnNodeChecked either, which the
    // list below confirms.
    tree->ToggleNode(br);
    EXPECT_TRUE(br->Checked());
    allow = true;
    tree->ToggleNode(br);
    EXPECT_FALSE(br->Checked());
    tree->ToggleNode(ret);  // groups never toggle
    // One entry for checking br and one for unchecking it; the refused toggle and the group add
    // none.
    EXPECT_EQ(checked, (QList<TCPCTreeNode*> { br, br }));
    // Setting the flag itself fires nothing.
    p->SetChecked(true);
    EXPECT_TRUE(p->Checked());
    EXPECT_EQ(checked.size(), 2);
}

TEST_F(ConfigTree, ClicksAndSpaceToggleAsTheOptionsSay)
{
    tree->resize(300, 400);
    tree->show();
    ASSERT_TRUE(uitest::waitForExposed(tree.get()));
    // The rectangle is in viewport coordinates, which is why the clicks below go to the viewport
    // and not to the tree. It needs the shown window, as the layout decides the row's place.
    const QRect row = tree->visualItemRect(br);
    const QPoint onText(row.right() - 5, row.center().y());
    const QPoint onImage(row.left() + 10, row.center().y());

    uitest::mouseClick(tree->viewport(), Qt::LeftButton, onText);
    EXPECT_TRUE(br->Checked()) << "anywhere on the row";

    tree->SetOptions(TCPCConfigTreeView::ctoMustClickInCheckBox);
    uitest::mouseClick(tree->viewport(), Qt::LeftButton, onText);
    EXPECT_TRUE(br->Checked()) << "text click ignored with ctoMustClickInCheckBox";
    uitest::mouseClick(tree->viewport(), Qt::LeftButton, onImage);
    EXPECT_FALSE(br->Checked()) << "image click toggles";

    // The click lands on the image, which toggled a moment ago, so only the new flag can be what
    // stops it.
    tree->SetIgnoreClicks(true);
    uitest::mouseClick(tree->viewport(), Qt::LeftButton, onImage);
    EXPECT_FALSE(br->Checked()) << "IgnoreClicks";

    // Space acts on the current item. p starts unchecked, so one press must check it, and a
    // wrongly accepted Alt+Space would uncheck it again.
    tree->setCurrentItem(p);
    uitest::keyClick(tree.get(), Qt::Key_Space);
    EXPECT_TRUE(p->Checked()) << "Space still toggles";
    uitest::keyClick(tree.get(), Qt::Key_Space, Qt::AltModifier);
    EXPECT_TRUE(p->Checked()) << "Alt+Space does not";
}

TEST_F(ConfigTree, AssigningCopiesEveryNodeAndItsState)
{
    // These settings differ from what building the nodes alone would give: html would come in
    // checked, for one. A copy that only rebuilt the tree would fail below.
    br->SetChecked(true);
    xml->Select();
    mode->setExpanded(false);
    br->HelpContext = 7;
    br->Tag = 3;
    TCPCConfigTreeView copy;
    // A node already in the target shows that assigning replaces the old content and does not add
    // to it.
    copy.AddGroupNode(nullptr, QStringLiteral("old"), QStringLiteral("Old"));
    copy.AssignNodes(*tree);
    EXPECT_EQ(copy.FindNodeByPath(QStringLiteral("Old")), nullptr);
    TCPCTreeNode* cbr = copy.FindNodeByPath(QStringLiteral("Tag\\Ret\\BR"));
    ASSERT_NE(cbr, nullptr);
    EXPECT_TRUE(cbr->Checked());
    EXPECT_EQ(cbr->HelpContext, 7);
    EXPECT_EQ(cbr->Tag, 3);
    EXPECT_EQ(cbr->Text(), QStringLiteral("<BR>"));
    EXPECT_EQ(cbr->Kind(), TCPCNodeKind::CheckBox);
    EXPECT_TRUE(copy.FindNodeByPath(QStringLiteral("Tag\\Mode\\Xml"))->Checked());
    EXPECT_FALSE(copy.FindNodeByPath(QStringLiteral("Tag\\Mode\\Html"))->Checked());
    EXPECT_FALSE(copy.FindNodeByPath(QStringLiteral("Tag\\Mode"))->isExpanded());
    EXPECT_TRUE(copy.FindNodeByPath(QStringLiteral("Tag\\Ret"))->isExpanded());
}

} // namespace
