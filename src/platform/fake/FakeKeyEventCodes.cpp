#include "platform/fake/FakeKeyEventCodes.h"

#include "model/Settings.h"

#include <QHash>
#include <QKeyEvent>

namespace vima {

namespace {

const QHash<int, quint32> &usKeys()
{
    static const QHash<int, quint32> table = [] {
        QHash<int, quint32> codes{
            {Qt::Key_A, 0}, {Qt::Key_B, 11}, {Qt::Key_C, 8}, {Qt::Key_D, 2}, {Qt::Key_E, 14},
            {Qt::Key_F, 3}, {Qt::Key_G, 5}, {Qt::Key_H, 4}, {Qt::Key_I, 34}, {Qt::Key_J, 38},
            {Qt::Key_K, 40}, {Qt::Key_L, 37}, {Qt::Key_M, 46}, {Qt::Key_N, 45}, {Qt::Key_O, 31},
            {Qt::Key_P, 35}, {Qt::Key_Q, 12}, {Qt::Key_R, 15}, {Qt::Key_S, 1}, {Qt::Key_T, 17},
            {Qt::Key_U, 32}, {Qt::Key_V, 9}, {Qt::Key_W, 13}, {Qt::Key_X, 7}, {Qt::Key_Y, 16},
            {Qt::Key_Z, 6},
            // Digits, and what Shift types on them
            {Qt::Key_1, 18}, {Qt::Key_2, 19}, {Qt::Key_3, 20}, {Qt::Key_4, 21}, {Qt::Key_5, 23},
            {Qt::Key_6, 22}, {Qt::Key_7, 26}, {Qt::Key_8, 28}, {Qt::Key_9, 25}, {Qt::Key_0, 29},
            {Qt::Key_Exclam, 18}, {Qt::Key_At, 19}, {Qt::Key_NumberSign, 20}, {Qt::Key_Dollar, 21},
            {Qt::Key_Percent, 23}, {Qt::Key_AsciiCircum, 22}, {Qt::Key_Ampersand, 26},
            {Qt::Key_Asterisk, 28}, {Qt::Key_ParenLeft, 25}, {Qt::Key_ParenRight, 29},
            // Punctuation, plain and shifted
            {Qt::Key_Minus, 27}, {Qt::Key_Underscore, 27}, {Qt::Key_Equal, 24}, {Qt::Key_Plus, 24},
            {Qt::Key_BracketLeft, 33}, {Qt::Key_BraceLeft, 33}, {Qt::Key_BracketRight, 30},
            {Qt::Key_BraceRight, 30}, {Qt::Key_Semicolon, 41}, {Qt::Key_Colon, 41},
            {Qt::Key_Apostrophe, 39}, {Qt::Key_QuoteDbl, 39}, {Qt::Key_QuoteLeft, 50},
            {Qt::Key_AsciiTilde, 50}, {Qt::Key_Backslash, 42}, {Qt::Key_Bar, 42}, {Qt::Key_Comma, 43},
            {Qt::Key_Less, 43}, {Qt::Key_Period, 47}, {Qt::Key_Greater, 47}, {Qt::Key_Slash, 44},
            {Qt::Key_Question, 44},
            // Editing and navigation; Shift+Tab arrives as Backtab
            {Qt::Key_Return, 36}, {Qt::Key_Enter, 76}, {Qt::Key_Tab, 48}, {Qt::Key_Backtab, 48},
            {Qt::Key_Space, 49}, {Qt::Key_Backspace, 51}, {Qt::Key_Escape, 53}, {Qt::Key_Delete, 117},
            {Qt::Key_Home, 115}, {Qt::Key_End, 119}, {Qt::Key_PageUp, 116}, {Qt::Key_PageDown, 121},
            {Qt::Key_Left, 123}, {Qt::Key_Right, 124}, {Qt::Key_Down, 125}, {Qt::Key_Up, 126},
        };
        for (int i = 0; i < int(keys::functionKeys.size()); ++i)
            codes.insert(Qt::Key_F1 + i, keys::functionKeys[std::size_t(i)]);
        return codes;
    }();
    return table;
}

quint64 ownFlag(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return HotkeySpec::shift;
    case Qt::Key_Control:
        return HotkeySpec::control;
    case Qt::Key_Alt:
        return HotkeySpec::option;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return HotkeySpec::command;
    default:
        return 0;
    }
}

} // namespace

std::optional<quint32> FakeKeyEventCodes::keyCode(const QKeyEvent &event) const
{
    const auto found = usKeys().constFind(event.key());
    if (found == usKeys().constEnd())
        return std::nullopt;
    return *found;
}

quint64 FakeKeyEventCodes::modifierFlags(const QKeyEvent &event) const
{
    const quint64 held = modifiers::flagsOf(event.modifiers());
    const quint64 own = ownFlag(event.key());
    return event.type() == QEvent::KeyRelease ? held & ~own : held | own;
}

} // namespace vima
