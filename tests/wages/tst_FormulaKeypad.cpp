/*
 * Presses keys on a FormulaKeypad and checks which ones it accepts and the two texts it builds,
 * one for display and one written with column names. Two tests go through run(), which feeds
 * captions in order and compares each answer with the expected one. The pad keeps its state
 * between keys, so each table case starts with a new pad, while the completeness test feeds a
 * single pad in stages.
 */
#include "wages/FormulaKeypad.h"

#include <gtest/gtest.h>

#include <QStringList>

using wages::FormulaKeypad;

namespace {

// Keys by caption; "[x]" inserts the item x (display x, column X_); "!"
// marks the next key as one that must be refused.
struct KeyCase
{
    const char *name;
    QStringList keys;
    QString display;
    QString column;
};

// The marker itself is not pressed; it sets a flag that the next key uses up, so { "5", "!", "(" }
// expects 5 to be accepted and ( to be refused. Callers compare the texts afterwards to see that a
// refused key changed nothing.
void run(FormulaKeypad &pad, const QStringList &keys, const char *name)
{
    bool refuse = false;
    for (const QString &key : keys) {
        if (key == QLatin1String("!")) {
            refuse = true;
            continue;
        }
        const bool accepted = key.startsWith(QLatin1Char('['))
            ? pad.item(key.mid(1, key.size() - 2), key.mid(1, key.size() - 2).toUpper() + QLatin1Char('_'))
            : pad.press(key);
        EXPECT_EQ(accepted, !refuse) << name << " key " << key.toStdString();
        refuse = false;
    }
}

} // namespace

TEST(FormulaKeypad, KeysBuildOnlyWellFormedFormulas)
{
    const QList<KeyCase> cases {
        { "leading zeros dropped", { "0", "0", "5" }, "5", "5" },
        { "zero point five", { "0", ".", "5" }, "0.5", "0.5" },
        { "point first", { "." }, "0.", "0." },
        { "empty parentheses", { "(", ")" }, "(0)", "(0)" },
        { "parenthesis after number", { "5", "!", "(" }, "5", "5" },
        { "parenthesis after item", { "[a]", "!", "(" }, "a", "A_" },
        { "parenthesis after close", { "(", "1", ")", "!", "(" }, "(1)", "(1)" },
        { "digit after item", { "[a]", "!", "7" }, "a", "A_" },
        { "digit after close", { "(", "1", ")", "!", "2" }, "(1)", "(1)" },
        { "item after number", { "3", "!", "[a]" }, "3", "3" },
        { "operator after bare point", { ".", "!", "+" }, "0.", "0." },
        { "signs in two forms", { "[a]", "×", "2", "÷", "(", "[b]", "-", "1", ")" }, "a×2÷(b-1)", "A_*2/(B_-1)" },
        { "nested open parentheses", { "(", "(", "1", "+", "2", ")", ")" }, "((1+2))", "((1+2))" },
        { "close after operator", { "1", "+", "!", ")" }, "1+", "1+" },
        { "second point", { "1", ".", "2", "!", "." }, "1.2", "1.2" },
        { "operator at start", { "!", "×" }, "", "" },
    };
    for (const KeyCase &c : cases) {
        FormulaKeypad pad;
        run(pad, c.keys, c.name);
        EXPECT_EQ(pad.display(), c.display) << c.name;
        EXPECT_EQ(pad.column(), c.column) << c.name;
    }
}

TEST(FormulaKeypad, FirstKeyAfterLoadingStartsANewFormula)
{
    FormulaKeypad pad;
    // Appending to the loaded formula would give a+17, so the key has to replace both texts.
    pad.load(QStringLiteral("a+1"), QStringLiteral("A_+1"));
    EXPECT_TRUE(pad.press(QStringLiteral("7")));
    EXPECT_EQ(pad.display(), QStringLiteral("7"));
    EXPECT_EQ(pad.column(), QStringLiteral("7"));
}

TEST(FormulaKeypad, OnlyClosedFormulasWithoutTrailingOperatorAreComplete)
{
    FormulaKeypad pad;
    // The three calls share one pad: (1+ and (1+2 are still open, and (1+2) is complete.
    run(pad, { "(", "1", "+" }, "open");
    EXPECT_FALSE(pad.isComplete());
    run(pad, { "2" }, "open");
    EXPECT_FALSE(pad.isComplete());
    run(pad, { ")" }, "closed");
    EXPECT_TRUE(pad.isComplete());
}
