#pragma once

// Two small modal dialogs that ask for one value: ASAS_Dlg for a text beside a read-only prompt, ValueDlg
// for a text with two prompts and up to two optional check boxes. The caller fills the members, runs the
// dialog and reads the members afterwards.

#include <string>

#include "platform/dialog.h"

namespace orvane {

class ASAS_Dlg : public platform::Dialog {
public:
    ASAS_Dlg();
    bool onInit() override;
    void exchange(platform::DataExchange& dx) override;

    std::string m_strTitle;
    std::string m_strPrompt;
    std::string m_strValue;
};

class ValueDlg : public platform::Dialog {
public:
    ValueDlg();
    bool onInit() override;
    void exchange(platform::DataExchange& dx) override;
    void onCommand(int id, platform::ControlEvent event) override;
    void onOk() override;
    void onCancel() override;

    std::string m_strTitle;
    std::string m_strValue;
    std::string m_strPrompt1;
    std::string m_strPrompt2;
    std::string m_strCheck1Caption; // check box 1100 is shown only with a caption
    std::string m_strCheck2Caption; // check box 1101 likewise
    int m_nCheck1Init = 0;
    int m_bCheck1 = 0;
    int m_bCheck2 = 0;
    int m_bEdited = 0;
    int m_nResult = 0;

private:
    void OnValueChanged();
};

} // namespace orvane
