// Writing codes back as text: parentheses by precedence, negation, constants
// with three decimals, the piece limits.
#include "expr/expr_text.h"

#include <gtest/gtest.h>

#include "expr/codes.h"

using expr_test::compiled;

namespace {

TEST(ExprText, CodesWrittenBack) {
    struct TextCase {
        const char* text;
        const char* written;
    };
    for (TextCase c : {
             TextCase{"x-y+z", "(x-y)+z"},
             TextCase{"x*y*z", "(x*y)*z"},
             TextCase{"x-(y+z)", "x-(y+z)"},
             TextCase{"x/(y*z)", "x/(y*z)"},
             TextCase{"2^3^2", "(2^3)^2"},
             TextCase{"x+y*z^2", "x+y*z^2"},
             TextCase{"sin(x)^2", "sin(x)^2"},
             TextCase{"-x^2", "-(x^2)"},
             TextCase{"-x*y", "-x*y"},
             TextCase{"-x+y", "-x+y"},
             TextCase{"--x", "-(-x)"},
             TextCase{"-(x-1)", "-(x-1)"},
             TextCase{"x^-y", "x^-y"},
             TextCase{"x^-2*y", "x^-2*y"},
             TextCase{"x^.5", "x^0.5"},
             TextCase{"3.14159", "3.142"},
             TextCase{"0.0004+x", "0+x"},
             TextCase{"TANH(Z)*exp(t)/log(y)", "(tanh(z)*exp(t))/log(y)"},
             // read back, a bare minus in an exponent would take in a following * or /,
             // and a leading minus would apply after the power
             TextCase{"(x^-y)*z", "(x^-y)*z"},
             TextCase{"(x^-2)/z", "(x^-2)/z"},
             TextCase{"(-x)^2", "(-x)^2"},
             TextCase{"-(x+1)^2", "(-(x+1))^2"},
             TextCase{"(-sin(x))^3", "(-sin(x))^3"},
         }) {
        std::string text;
        EXPECT_TRUE(expr::expr_to_text(compiled(c.text), text)) << c.text;
        EXPECT_EQ(text, c.written) << c.text;
    }
}

TEST(ExprText, NegativeConstantsAsDerivationsLeaveThem) {
    struct ConstantCase {
        std::initializer_list<expr::Token> tokens;
        const char* written;
    };
    using expr::constant_token;
    using expr::operator_token;
    using expr::variable_token;
    for (const ConstantCase& c : {
             ConstantCase{{variable_token(expr::VarX), constant_token(-0.5), operator_token(expr::OpPow)}, "x^-0.5"},
             ConstantCase{{constant_token(-0.25), variable_token(expr::VarX), operator_token(expr::OpMul)}, "-0.25*x"},
             ConstantCase{{constant_token(-1.5), constant_token(2), operator_token(expr::OpPow)}, "(-1.5)^2"},
             ConstantCase{{variable_token(expr::VarX), constant_token(-0.0001), operator_token(expr::OpSub)}, "x-0"},
         }) {
        expr::CompiledExpr code;
        for (const expr::Token& t : c.tokens) code.tokens[++code.count] = t;
        std::string text;
        EXPECT_TRUE(expr::expr_to_text(code, text));
        EXPECT_EQ(text, c.written);
    }
}

// x+(x+(x+ ... )) with n operands: n pieces pending before the first + is written.
std::string right_nested(int n) {
    std::string text = "x";
    for (int i = 1; i < n; ++i) text = "x+(" + text + ")";
    return text;
}

TEST(ExprText, MoreThanTenPendingPiecesAreToldAndGiveNoText) {
    std::string text = "unchanged";
    bool written = false;
    EXPECT_TRUE(expr_test::run_answering_boxes([&] { written = expr::expr_to_text(compiled(right_nested(10)), text); }));
    EXPECT_TRUE(written);
    EXPECT_EQ(expr::expr_messages.too_complicated_77, 0);
    EXPECT_EQ(text.substr(0, 8), "x+(x+(x+");

    EXPECT_TRUE(expr_test::run_answering_boxes([&] { written = expr::expr_to_text(compiled(right_nested(11)), text); }));
    EXPECT_FALSE(written);
    EXPECT_EQ(expr::expr_messages.too_complicated_77, 1);
    EXPECT_EQ(text, "");
}

TEST(ExprText, PiecesAreCutAt160Characters) {
    std::string sum = "x";
    for (int i = 0; i < 49; ++i) sum += "+y";  // written as ((x+y)+y)+..., 195 characters in full
    std::string text;
    EXPECT_TRUE(expr::expr_to_text(compiled(sum), text));
    EXPECT_EQ(text.size(), expr::MAX_PIECE_CHARS);
    EXPECT_EQ(text.substr(0, 5), "(((((");
}

TEST(ExprText, UnusableCodesGiveNoText) {
    std::string text = "unchanged";
    EXPECT_FALSE(expr::expr_to_text(compiled("x+"), text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(expr::expr_to_text(expr::CompiledExpr{}, text));
}

}  // namespace
