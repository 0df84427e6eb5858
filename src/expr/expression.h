// The compiled code of an expression: a postfix list of at most MAX_TOKENS
// tokens, as the compiler builds it and the evaluator runs it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/real.h"

namespace expr {

inline constexpr int MAX_TOKENS = 100;

enum class TokenKind : std::uint8_t { Constant = 0, Variable = 1, Operator = 2 };

// Operator codes; 0..4 take two operands, 5..16 one, 17..19 belong to the compiler.
enum OpCode : std::uint8_t {
    OpAdd = 0, OpSub = 1, OpMul = 2, OpDiv = 3, OpPow = 4, OpNeg = 5,
    OpSin = 6, OpCos = 7, OpTan = 8, OpSinh = 9, OpCosh = 10, OpTanh = 11,
    OpExp = 12, OpLog = 13, OpSqrt = 14, OpAbs = 15, OpArctan = 16,
    OpOpen = 17, OpClose = 18, OpEnd = 19,
};
inline constexpr std::uint8_t LAST_FUNCTION = OpArctan;

// The code of a Constant token: a numeral's value, or the named constant pi,
// which is written back by its name.
enum ConstantCode : std::uint8_t { NUMERAL = 0, NAMED_PI = 1 };

// Variable codes.
enum VarCode : std::uint8_t { VarX = 0, VarY = 1, VarZ = 2, VarT = 3 };

// How a constant acts as the exponent of ^, worked out once when its token
// is made: ±n (1..32767) for a whole exponent taken as n products (the
// reciprocal when negative), or one of these.
enum ExponentPlan : std::int32_t {
    EXPONENT_UNKNOWN = 0,     // work it out at each use
    EXPONENT_ZERO = 40000,    // the power is 1
    EXPONENT_EXP = 40001,     // through exp and ln of the base's magnitude
    EXPONENT_EXP_ODD = 40002, // the same, keeping a negative base's sign
};

struct Token {
    TokenKind kind = TokenKind::Constant;
    std::uint8_t code = 0;  // variable, operator or constant code
    std::int32_t exponent_plan = EXPONENT_UNKNOWN;  // constants only
    Real value = 0;         // the constant's value
};

// The plan of exponent e (never EXPONENT_UNKNOWN); the evaluator's rules.
std::int32_t exponent_plan(Real e);

struct CompiledExpr {
    std::int16_t count = 0;
    std::array<Token, MAX_TOKENS + 1> tokens{};  // 1..count, postfix order
    // False when the code must never be evaluated: a syntax error, a text that
    // ends where an operand is expected, or a derivative that could not be formed.
    bool usable = true;
};

// An expression as the user sees it and as it runs.
struct ExprSlot {
    std::string text;  // as typed or generated, at most 255 characters
    CompiledExpr code;
};

inline bool takes_two_operands(std::uint8_t op) { return op <= OpPow; }
inline bool takes_one_operand(std::uint8_t op) { return op >= OpNeg && op <= LAST_FUNCTION; }

inline Token constant_token(Real value) { return Token{TokenKind::Constant, 0, exponent_plan(value), value}; }
// pi in the build's Real.
Token pi_token();
inline bool is_named_constant(const Token& t) { return t.kind == TokenKind::Constant && t.code != NUMERAL; }
inline Token variable_token(std::uint8_t var) { return Token{TokenKind::Variable, var, EXPONENT_UNKNOWN, 0}; }
inline Token operator_token(std::uint8_t op) { return Token{TokenKind::Operator, op, EXPONENT_UNKNOWN, 0}; }

// Appends t. A full code drops it, shows "Expression too complicated." and
// becomes unusable, since it no longer says what was asked for.
bool append_token(CompiledExpr& code, const Token& t);

// True when a left-to-right run leaves exactly one value and no operator
// lacks an operand (open parentheses are skipped; other compiler codes are not
// allowed). Says nothing about the value stack's depth.
bool is_well_formed(const CompiledExpr& code);

}  // namespace expr
