// Writing codes back as text: parentheses by precedence, negation, constants
// with three decimals, the piece limits, and texts that compile back to the
// code they came from.
#include "expr/expr_text.h"

#include <gtest/gtest.h>

#include "expr/codes.h"
#include "expr/read_back.h"

using expr_test::compiled;
using expr_test::postfix;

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
             TextCase{"--x", "--x"},
             TextCase{"--(x+1)", "--(x+1)"},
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
             // a negation of a product, a quotient or a power, kept apart from what follows
             TextCase{"(-x)*y", "(-x)*y"},
             TextCase{"(-x)/y^2", "(-x)/y^2"},
             TextCase{"(-1)/x", "(-1)/x"},
             TextCase{"-(x*y*x)", "-((x*y)*x)"},
             TextCase{"1/-(x*y*x)*-(x*y+x*y)", "(1/-((x*y)*x))*-(x*y+x*y)"},
             TextCase{"(x*-y)*z", "(x*-y)*z"},
             TextCase{"-x^-y", "-(x^-y)"},
             TextCase{"SQRT (x)+Abs(y)*arctan(z)", "sqrt(x)+abs(y)*arctan(z)"},
             TextCase{"2*PI*x^-pi", "(2*pi)*x^-pi"},
             TextCase{"-pi", "-pi"},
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
             ConstantCase{{constant_token(-0.25), variable_token(expr::VarX), operator_token(expr::OpMul)}, "(-0.25)*x"},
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
    expr_test::run_counting_faults([&] { written = expr::expr_to_text(compiled(right_nested(10)), text); });
    EXPECT_TRUE(written);
    EXPECT_EQ(expr::expr_faults.too_complicated_77, 0);
    EXPECT_EQ(text.substr(0, 8), "x+(x+(x+");

    expr_test::run_counting_faults([&] { written = expr::expr_to_text(compiled(right_nested(11)), text); });
    EXPECT_FALSE(written);
    EXPECT_EQ(expr::expr_faults.too_complicated_77, 1);
    EXPECT_EQ(text, "");
}

// n copies of term joined by op.
std::string joined(const std::string& term, const std::string& op, int n) {
    std::string text = term;
    for (int i = 1; i < n; ++i) text += op + term;
    return text;
}

TEST(ExprText, LongTextsDropSpareParenthesesAndAreNeverCut) {
    struct LengthCase {
        std::string text;
        const char* begins;  // the text written, or empty when none can be
        std::size_t length;
    };
    const LengthCase cases[] = {
        {joined("y", "+", 50), "(((((", 195},  // ((x+y)+y)+...: fits
        {joined("sin(x)", "+", 33), "sin(x)+sin(x)+", 230},  // 292 with the parentheses
        {joined("sinh(x)", "*", 33), "", 0},                 // 263 even without them
    };
    for (const LengthCase& c : cases) {
        std::string text = "unchanged";
        expr::TextFault fault = expr::TextFault::None;
        bool written = expr::expr_to_text(compiled(c.text), text, fault);
        EXPECT_EQ(written, c.length > 0);
        EXPECT_EQ(text.size(), c.length);
        EXPECT_EQ(text.substr(0, std::string(c.begins).size()), c.begins);
        EXPECT_EQ(fault, c.length > 0 ? expr::TextFault::None : expr::TextFault::TooLong);
        EXPECT_LE(text.size(), expr::MAX_PIECE_CHARS);
    }
}

// Texts compiled, written back and compiled again give the same code, also
// where the usual parentheses would exhaust the compiler's stack.
TEST(ExprText, TextsReadBackAsTheSameCode) {
    std::string nested_negations = std::string(51, '-') + "x";
    std::string sines_of_negations;  // sin(-sin(-...(-x)...)), 3 stack entries a level
    for (int i = 0; i < 31; ++i) sines_of_negations += "sin(-";
    sines_of_negations += "x" + std::string(31, ')');
    for (const std::string& typed : {nested_negations, sines_of_negations, std::string("x^-2*y-(-x)^2/--(x+1)"),
                                     std::string("-sqrt(abs(-x)*arctan(y^2))^3")}) {
        expr::CompiledExpr code;
        std::string text;
        expr_test::run_counting_faults([&] {
            code = compiled(typed);
            expr::expr_to_text(code, text);
        });
        ASSERT_TRUE(code.usable) << typed;
        expr::CompiledExpr back;
        expr_test::run_counting_faults([&] { back = compiled(text); });
        EXPECT_EQ(expr::expr_faults.too_complicated, 0) << text;
        EXPECT_TRUE(back.usable) << text;
        EXPECT_EQ(postfix(back), postfix(code)) << text;
        EXPECT_TRUE(expr::reads_back_as_itself(code)) << text;
    }
}

TEST(ExprText, CodesNoTextCanHold) {
    using expr::operator_token;
    using expr::variable_token;
    expr::CompiledExpr code;  // x^y: an exponent must start with a numeral or a minus
    for (const expr::Token& t : {variable_token(expr::VarX), variable_token(expr::VarY), operator_token(expr::OpPow)})
        code.tokens[++code.count] = t;
    std::string text = "unchanged";
    expr::TextFault fault = expr::TextFault::None;
    EXPECT_FALSE(expr::expr_to_text(code, text, fault));
    EXPECT_EQ(fault, expr::TextFault::NoText);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(expr::reads_back_as_itself(code));  // no text, so nothing to read back wrongly
}

TEST(ExprText, UnusableCodesGiveNoText) {
    std::string text = "unchanged";
    EXPECT_FALSE(expr::expr_to_text(compiled("x+"), text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(expr::expr_to_text(expr::CompiledExpr{}, text));
}

}  // namespace
