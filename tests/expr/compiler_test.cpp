// The compiler: texts to postfix token lists or error positions, the token
// limit and its messages, and what the slot keeps.
#include "expr/compiler.h"

#include <gtest/gtest.h>

#include "expr/codes.h"
#include "expr/faults.h"

using expr_test::postfix;

namespace {

// Checks what the compiler makes of a text. A table pairs texts with the error position and the
// postfix list they must give, position 0 meaning no error, and one loop compiles them all. The
// other tests look at the code a failed text leaves behind, at the slot that holds text and code
// together, and at two limits, the token list and the operator stack, whose overruns are counted
// as faults while the error position stays 0.
struct CompileCase {
    const char* text;
    int error_position;
    const char* tokens;  // the postfix list of a correct text
};

const CompileCase COMPILE_CASES[] = {
    {"2*x+1", 0, "2 x * 1 +"},
    {"sin(x)^2", 0, "x sin 2 ^"},
    {"-x^2", 0, "x 2 ^ neg"},
    {"X + Y", 0, "x y +"},
    {" x\t", 2, ""},
    {"x*sin(y)", 0, "x y sin *"},
    {"(x+y)*z", 0, "x y + z *"},
    {"sin(cos(x))", 0, "x cos sin"},
    {"sinh(x)", 0, "x sinh"},
    {"cosh(x)", 0, "x cosh"},
    {"tanh(x)", 0, "x tanh"},
    {"TAN(x)+exp(y)-log(z)", 0, "x tan y exp + z log -"},
    {"t*2", 0, "t 2 *"},
    {"x^-y", 0, "x y neg ^"},
    {"x^.5", 0, "x 0.5 ^"},
    {".25+1.5", 0, "0.25 1.5 +"},
    {"1.2.3", 0, "0"},
    {"2^3^2", 0, "2 3 ^ 2 ^"},
    {"x-y-z", 0, "x y - z -"},
    {"-x*y", 0, "x y * neg"},
    {"-x+y", 0, "x neg y +"},
    {"2*-x", 0, "2 x neg *"},
    {"2^-x", 0, "2 x neg ^"},
    {"x^-2*y", 0, "x 2 y * neg ^"},
    {"-(x+1)^2", 0, "x 1 + neg 2 ^"},
    {"-sin(x)^2", 0, "x sin 2 ^ neg"},
    {"--x", 0, "x neg neg"},
    {"x/y*z", 0, "x y / z *"},
    {"x+y*z^2", 0, "x y z 2 ^ * +"},
    {"sqrt(x)+abs(y)-arctan(z)", 0, "x sqrt y abs + z arctan -"},
    {"SQRT (x)", 0, "x sqrt"},
    {"A bs(-x)*ArcTan(y)", 0, "x neg abs y arctan *"},
    {"2*pi", 0, "2 pi *"},
    {" P I^2", 0, "pi 2 ^"},
    {"x^-pi", 0, "x pi neg ^"},
    {"sin(pi*x)", 0, "pi x * sin"},
    // syntax errors, at the position of the fault in the normalised text
    {"2x", 2, ""},
    {"x y", 2, ""},
    {"sin x", 4, ""},
    {"sinq(x)", 4, ""},
    {"ta", 3, ""},
    {"ex(x)", 3, ""},
    {"lg(x)", 2, ""},
    {"x)", 1, ""},
    {"(x", 2, ""},
    {"((x)", 4, ""},
    {"()", 2, ""},
    {"x^y", 3, ""},
    {"x^(2)", 3, ""},
    {"3+q", 3, ""},
    {"x#", 2, ""},
    {"sqrtx", 5, ""},
    {"sqrt", 5, ""},
    {"sqr(x)", 4, ""},
    {"abx", 3, ""},
    {"arctanx", 7, ""},
    {"a", 2, ""},
    {"x^pi", 3, ""},
    {"2pi", 2, ""},
    {"pix", 3, ""},
    {"p", 2, ""},
    {"px", 2, ""},
    // a text that ends where an operand is expected
    {"", 1, ""},
    {"   ", 1, ""},
    {"x+", 3, ""},
    {"-", 2, ""},
    {"sin(x)*", 8, ""},
    {"x^", 3, ""},
    {"x^-", 4, ""},
    {"sin(", 4, ""},
};

TEST(Compiler, TextsGiveTokenListsOrErrorPositions) {
    for (const CompileCase& c : COMPILE_CASES) {
        expr::CompiledExpr code;
        code.count = 7;  // old content must go
        // No case expects -1, so the compiler has to write the position even when there is no
        // error.
        int error_position = -1;
        expr::compile_expression(c.text, code, error_position);
        EXPECT_EQ(error_position, c.error_position) << '"' << c.text << '"';
        EXPECT_EQ(code.usable, c.error_position == 0) << '"' << c.text << '"';
        // A failed text may leave a partial list behind, as the unclosed group below does, so
        // tokens are compared only for correct texts.
        if (c.error_position == 0) {
            EXPECT_EQ(postfix(code), c.tokens) << '"' << c.text << '"';
        }
    }
}

TEST(Compiler, CodeLeftByAnUnclosedGroupIsKeptButNotUsable) {
    expr::CompiledExpr code;
    int error_position = 0;
    expr::compile_expression("(x+1", code, error_position);
    EXPECT_EQ(error_position, 4);
    // No ")" came to take the "(" away again, so it ends up as the last token of the list; usable
    // is what keeps such a code from being run.
    EXPECT_EQ(postfix(code), "x 1 + (");
    EXPECT_FALSE(code.usable);
}

TEST(Compiler, SlotKeepsTheTextAsSet) {
    expr::ExprSlot slot;
    EXPECT_EQ(expr::set_expression(slot, " Sin(X) "), 0);
    EXPECT_EQ(slot.text, " Sin(X) ");
    EXPECT_EQ(postfix(slot.code), "x sin");
    // A failing text replaces the earlier one in the slot all the same; usable alone tells that
    // its code must not be run.
    EXPECT_EQ(expr::set_expression(slot, "2x"), 2);
    EXPECT_EQ(slot.text, "2x");
    EXPECT_FALSE(slot.code.usable);
}

// n operands joined by '+', with a leading negation when odd tokens are wanted.
std::string text_of_tokens(int tokens) {
    // An even count starts from "-x", which is two tokens (x neg), an odd one from "x". Each "+x"
    // then adds two, so 100 tokens are "-x" and 49 times "+x".
    std::string text = tokens % 2 == 0 ? "-x" : "x";
    for (int used = tokens % 2 == 0 ? 2 : 1; used < tokens; used += 2) text += "+x";
    return text;
}

// A text at or over the limit is one fault, however many tokens do not fit.
TEST(Compiler, TokenLimitAndItsFaults) {
    struct LimitCase {
        int tokens;
        int faults;
        bool usable;
    };
    // 99 tokens pass without a fault. 100 are all kept and stay usable but already count one
    // fault; from 101 on tokens are lost. Of 159 tokens 59 do not fit, still for a single fault.
    for (LimitCase c : {LimitCase{99, 0, true}, LimitCase{100, 1, true}, LimitCase{101, 1, false},
                        LimitCase{102, 1, false}, LimitCase{159, 1, false}}) {
        expr::CompiledExpr code;
        int error_position = -1;
        auto compile = [&] { expr::compile_expression(text_of_tokens(c.tokens), code, error_position); };
        expr_test::run_counting_faults(compile);
        EXPECT_EQ(error_position, 0) << c.tokens;
        EXPECT_EQ(expr::expr_faults.too_complicated, c.faults) << c.tokens;
        EXPECT_EQ(code.count, c.tokens < 100 ? c.tokens : 100) << c.tokens;
        EXPECT_EQ(code.usable, c.usable) << c.tokens;
    }
}

TEST(Compiler, FullOperatorStackDropsTheEntryAndTellsOnce) {
    // The parentheses balance, so the error position must be 0 although the code cannot be used: a
    // full stack is not a syntax error.
    std::string text = std::string(100, '(') + "x" + std::string(100, ')');
    expr::CompiledExpr code;
    int error_position = -1;
    expr_test::run_counting_faults([&] { expr::compile_expression(text, code, error_position); });
    EXPECT_EQ(error_position, 0);
    EXPECT_EQ(expr::expr_faults.too_complicated, 1);
    EXPECT_FALSE(code.usable);
}

}  // namespace
