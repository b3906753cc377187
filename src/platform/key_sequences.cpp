#include "platform/key_sequences.h"

namespace tallybox {
namespace {

constexpr Key F(int n) { return Key::function(n); }
constexpr Key K(KeyCode code) { return Key::special(code); }

// Grouped by the terminals that send them; a sequence that several kinds
// send stands in the first group that has it. Cursor keys come in both of
// xterm's modes: "ESC [" normally, "ESC O" once the program has switched
// the keypad on, which happens only where the description says how.
const KeySequence kSequences[] = {
    // xterm and the VTE terminals, and screen and tmux, which pass them on
    {"\033OP", F(1)}, {"\033OQ", F(2)}, {"\033OR", F(3)}, {"\033OS", F(4)},
    {"\033[15~", F(5)}, {"\033[17~", F(6)}, {"\033[18~", F(7)},
    {"\033[19~", F(8)}, {"\033[20~", F(9)}, {"\033[21~", F(10)},
    {"\033[A", K(KeyCode::Up)}, {"\033[B", K(KeyCode::Down)},
    {"\033[C", K(KeyCode::Right)}, {"\033[D", K(KeyCode::Left)},
    {"\033OA", K(KeyCode::Up)}, {"\033OB", K(KeyCode::Down)},
    {"\033OC", K(KeyCode::Right)}, {"\033OD", K(KeyCode::Left)},
    {"\033[H", K(KeyCode::Home)}, {"\033[F", K(KeyCode::End)},
    {"\033OH", K(KeyCode::Home)}, {"\033OF", K(KeyCode::End)},
    {"\033[2~", K(KeyCode::Insert)}, {"\033[3~", K(KeyCode::Delete)},
    {"\033[5~", K(KeyCode::PageUp)}, {"\033[6~", K(KeyCode::PageDown)},
    {"\033[5;2~", K(KeyCode::PageUp)}, {"\033[6;2~", K(KeyCode::PageDown)},  // with Shift
    {"\033[1;5H", K(KeyCode::CtrlHome)}, {"\033[1;5F", K(KeyCode::CtrlEnd)},
    {"\033[1;5D", K(KeyCode::CtrlLeft)}, {"\033[1;5C", K(KeyCode::CtrlRight)},
    {"\033[27;5;13~", K(KeyCode::CtrlEnter)}, {"\033[13;5u", K(KeyCode::CtrlEnter)},
    {"\033OM", Key::character(kEnter)},  // Enter of the keypad switched on
    // the keypad's other keys, switched on: the characters they type
    {"\033Op", Key::character('0')}, {"\033Oq", Key::character('1')}, {"\033Or", Key::character('2')},
    {"\033Os", Key::character('3')}, {"\033Ot", Key::character('4')}, {"\033Ou", Key::character('5')},
    {"\033Ov", Key::character('6')}, {"\033Ow", Key::character('7')}, {"\033Ox", Key::character('8')},
    {"\033Oy", Key::character('9')}, {"\033Oj", Key::character('*')}, {"\033Ok", Key::character('+')},
    {"\033Ol", Key::character(',')}, {"\033Om", Key::character('-')}, {"\033On", Key::character('.')},
    {"\033Oo", Key::character('/')}, {"\033OX", Key::character('=')},
    // older xterms and terminals that copy them
    {"\033[5D", K(KeyCode::CtrlLeft)}, {"\033[5C", K(KeyCode::CtrlRight)},
    // the Linux console, screen and tmux (and the VT220's Find and Select)
    {"\033[[A", F(1)}, {"\033[[B", F(2)}, {"\033[[C", F(3)}, {"\033[[D", F(4)}, {"\033[[E", F(5)},
    {"\033[1~", K(KeyCode::Home)}, {"\033[4~", K(KeyCode::End)},
    {"\033[1;5~", K(KeyCode::CtrlHome)}, {"\033[4;5~", K(KeyCode::CtrlEnd)},
    // rxvt and its descendants
    {"\033[11~", F(1)}, {"\033[12~", F(2)}, {"\033[13~", F(3)}, {"\033[14~", F(4)},
    {"\033[7~", K(KeyCode::Home)}, {"\033[8~", K(KeyCode::End)},
    {"\033[7^", K(KeyCode::CtrlHome)}, {"\033[8^", K(KeyCode::CtrlEnd)},
    {"\033Od", K(KeyCode::CtrlLeft)}, {"\033Oc", K(KeyCode::CtrlRight)},
    // st with its keypad left in numeric mode (a description that does not
    // say how to switch it, such as vt220)
    {"\033[P", K(KeyCode::Delete)}, {"\033[4h", K(KeyCode::Insert)}, {"\033[J", K(KeyCode::CtrlEnd)},
};

}  // namespace

std::span<const KeySequence> common_key_sequences() { return kSequences; }

}  // namespace tallybox
