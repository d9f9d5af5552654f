#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/text/textdialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// A with NAME always written (also empty) and, in XHTML mode, ID with the
// same text. Outside XHTML mode an ID of a re-edited tag is an ordinary
// common attribute and goes back as it was.
class TAnchorNameModel : public TTagModel {
public:
    TAnchorNameModel()
        : TTagModel("A", true)
    {
        AddField("NAME");
    }

    SjisString StartTag(const TTagTextSettings& s) const override
    {
        SjisString out("<");
        out += ApplyTagCase(s, 1, Element);
        out += FieldAttributes(s);
        if (s.XHTML)
            out += Common.ValueText(s, SjisString("ID"), Fields.front().value, false, true);
        out += Common.GetAttributeText(s);
        out += '>';
        return out;
    }

    void FillFrom(const TTagTextSettings& s, const THTMLAnalyzer& parsed) override
    {
        m_xhtml = s.XHTML;
        m_fromName = false;
        TTagModel::FillFrom(s, parsed);
    }

protected:
    bool TakeAttribute(const SjisString& upperName, const SjisString& value, bool hadValue) override
    {
        TAttrField& name = Fields.front();
        if (upperName == SjisString("ID") && m_xhtml) {
            // In XHTML mode one text stands for both: the later one wins.
            name.use = true;
            name.value = value;
            return true;
        }
        if (upperName != SjisString("NAME") || m_fromName)
            return false; // a repeated NAME is kept as it stands
        m_fromName = true;
        name.use = true;
        name.value = hadValue ? value : SjisString();
        return true;
    }

private:
    bool m_xhtml = false;
    bool m_fromName = false;
};

} // namespace

TFormTagAName::TFormTagAName(QWidget* owner)
    : TFormModelTagDialog(std::make_unique<TAnchorNameModel>(), owner)
{
    setWindowTitle(QStringLiteral("アンカーの設定"));
    ReferenceCode = 11;
    auto* label = new QLabel(QStringLiteral("アンカー(&A)"));
    EditAncher = new QLineEdit;
    EditAncher->setObjectName(QStringLiteral("EditAncher"));
    EditAncher->setMinimumWidth(240);
    label->setBuddy(EditAncher);
    AddGridRow(AddGrid(), label, { EditAncher });
    BindText("NAME", nullptr, EditAncher);
}
