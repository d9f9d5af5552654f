#pragma once

// A tree whose nodes are option switches: group nodes with a folder image,
// check-box nodes and radio nodes, each carrying a key name. A dialog finds
// a switch by the path of key names from the root ("Tag\Ret\BR") and reads
// or sets its Checked flag, so a whole page of Boolean options is one
// control. The switches are drawn by the tree itself with the style's check
// box and radio indicators.

#include <QTreeWidget>

#include <functional>

class TCPCConfigTreeView;

enum class TCPCNodeKind { Group, CheckBox, Radio };

class TCPCTreeNode : public QTreeWidgetItem {
public:
    TCPCTreeNode(TCPCNodeKind kind, const QString& text);
    ~TCPCTreeNode() override;

    TCPCNodeKind Kind() const { return m_kind; }
    bool IsItem() const { return m_kind != TCPCNodeKind::Group; }
    QString Text() const { return text(0); }

    QString KeyName;
    int HelpContext = 0;
    int Tag = 0;

    // Item nodes only (a group answers false and ignores a set). Setting the
    // flag fires no event; a radio node set on leaves its siblings as they
    // are (Select keeps the group to one).
    bool Checked() const { return m_checked; }
    void SetChecked(bool on);
    // A radio node: checks this node and unchecks the other radio siblings.
    void Select();

    TCPCConfigTreeView* Tree() const;
    TCPCTreeNode* ParentNode() const { return static_cast<TCPCTreeNode*>(parent()); }
    TCPCTreeNode* Child(int i) const { return static_cast<TCPCTreeNode*>(child(i)); }

private:
    friend class TCPCConfigTreeView;
    void refreshIcon();

    TCPCNodeKind m_kind;
    bool m_checked = false;
    bool m_destroying = false;
};

class TCPCConfigTreeView : public QTreeWidget {
    Q_OBJECT
public:
    enum Option { ctoMustClickInCheckBox = 1 };

    explicit TCPCConfigTreeView(QWidget* parent = nullptr);
    ~TCPCConfigTreeView() override;

    // Check-box and radio nodes need a parent (std::invalid_argument
    // "CheckBox Items need a parent!" without one); a group may stand at the
    // root (parent nullptr). A radio node added under a parent with no
    // checked radio child becomes checked.
    TCPCTreeNode* AddGroupNode(TCPCTreeNode* parent, const QString& text, const QString& keyName = QString());
    TCPCTreeNode* AddCheckBoxNode(TCPCTreeNode* parent, const QString& text, const QString& keyName = QString());
    TCPCTreeNode* AddRadioNode(TCPCTreeNode* parent, const QString& text, const QString& keyName = QString());

    // The node reached by the "\"-separated key-name path (case-sensitive),
    // nullptr when a step is missing or the path is empty.
    TCPCTreeNode* FindNodeByPath(const QString& path) const;

    // A click or Space on a node: item nodes only, OnNodeChecking may refuse;
    // a check box flips, an unchecked radio node is selected (a checked one
    // stays checked); OnNodeChecked follows a toggle.
    void ToggleNode(TCPCTreeNode* node);

    // Copies every node (kinds, texts, key names, help contexts, tags,
    // checked flags, expanded states) and the view settings of source.
    void AssignNodes(const TCPCConfigTreeView& source);

    int Options() const { return m_options; }
    void SetOptions(int options) { m_options = options; }
    bool IgnoreClicks() const { return m_ignoreClicks; }
    void SetIgnoreClicks(bool on) { m_ignoreClicks = on; }
    bool UseThemes() const { return m_useThemes; }
    void SetUseThemes(bool on);

    std::function<bool(TCPCTreeNode*)> OnNodeChecking;
    std::function<void(TCPCTreeNode*)> OnNodeChecked;

    TCPCTreeNode* Node(int i) const { return static_cast<TCPCTreeNode*>(topLevelItem(i)); }

    // The indicator of a switch, drawn with the tree's style.
    QIcon SwitchIcon(TCPCNodeKind kind, bool checked) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TCPCTreeNode* addNode(TCPCTreeNode* parent, TCPCNodeKind kind, const QString& text, const QString& keyName);
    void copyChildren(QTreeWidgetItem* dest, const QTreeWidgetItem* source, bool destIsRoot);
    bool hitsImage(QTreeWidgetItem* item, const QPoint& pos) const;

    int m_options = 0;
    bool m_ignoreClicks = false;
    bool m_useThemes = true;
};
