/*
 * Builds a dialog template in memory, runs it as a modal box and turns the button pressed into
 * true or false. AskExitQuestion appends the header, title, font and controls to a DialogTemplate,
 * whose words Windows then reads in sequence, so the order of those calls is the format itself.
 * ExitQuestionProc handles the messages and ends the box with IDYES or IDNO.
 */
#include "platform/win32/ExitQuestion.h"

#include <cstdint>
#include <vector>

namespace platform {
namespace {

constexpr wchar_t kYes[] = L"はい";
constexpr wchar_t kNo[] = L"いいえ";
constexpr WORD kFacePoints = 9;

// An in-memory dialog template, laid out as DialogBoxIndirect reads it.
class DialogTemplate {
public:
    // The low word goes first, as a little-endian DWORD lies in memory.
    void Dword(DWORD value) {
        Word(static_cast<WORD>(value & 0xFFFF));
        Word(static_cast<WORD>(value >> 16));
    }
    void Word(WORD value) { words_.push_back(value); }
    void Text(const std::wstring& text) {
        for (wchar_t c : text) Word(static_cast<WORD>(c));
        Word(0);
    }
    // Each control must start on a DWORD boundary, and texts of varying length can leave an odd
    // number of words.
    void AlignToDword() {
        if (words_.size() % 2 != 0) Word(0);
    }
    // One control of a predefined class (0x0080 button, 0x0082 static), in dialog units.
    void Item(DWORD style, short x, short y, short width, short height, WORD id, WORD classAtom,
              const std::wstring& text) {
        AlignToDword();
        Dword(style | WS_CHILD | WS_VISIBLE);
        // No extended style.
        Dword(0);
        for (short value : {x, y, width, height}) Word(static_cast<WORD>(value));
        Word(id);
        // Says that a class atom follows instead of a class name.
        Word(0xFFFF);
        Word(classAtom);
        Text(text);
        Word(0);  // no creation data
    }
    // Valid only until the next word is added, which may move the vector's storage.
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    std::vector<WORD> words_;
};

constexpr WORD kButton = 0x0080;
constexpr WORD kStatic = 0x0082;

INT_PTR CALLBACK ExitQuestionProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SendDlgItemMessageW(box, kExitQuestionIconId, STM_SETICON,
                            reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_INFORMATION)), 0);
        MessageBeep(MB_ICONINFORMATION);
        return TRUE;  // the focus goes to the default button
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDYES:
            EndDialog(box, IDYES);
            return TRUE;
        case IDNO:
        // Escape and the close box arrive as IDCANCEL, though no control has that id.
        case IDCANCEL:
            EndDialog(box, IDNO);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

}  // namespace

bool AskExitQuestion(HWND owner, const std::wstring& text, const std::wstring& title, const wchar_t* face) {
    DialogTemplate box;
    box.Dword(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    box.Dword(0);
    // Must match the number of Item calls below.
    box.Word(4);  // controls
    for (int value : {0, 0, 180, 66}) box.Word(static_cast<WORD>(value));
    box.Word(0);  // no menu
    box.Word(0);  // the standard dialog class
    box.Text(title);
    // Size and face are read here only because DS_SETFONT is in the style.
    box.Word(kFacePoints);
    box.Text(face);
    box.Item(SS_ICON, 10, 10, 21, 20, kExitQuestionIconId, kStatic, L"");
    box.Item(SS_LEFT | SS_NOPREFIX, 40, 15, 132, 12, kExitQuestionTextId, kStatic, text);
    box.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 62, 42, 52, 15, IDYES, kButton, kYes);
    // Ends at 120 + 52 = 172, level with the text's right edge at 40 + 132.
    box.Item(BS_PUSHBUTTON | WS_TABSTOP, 120, 42, 52, 15, IDNO, kButton, kNo);
    const INT_PTR answer =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), box.Get(), owner, ExitQuestionProc, 0);
    // A box that could not be created returns 0 or -1, which counts as no.
    return answer == IDYES;
}

}  // namespace platform
