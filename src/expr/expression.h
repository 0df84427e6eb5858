// The compiled form of an expression: a postfix list of at most MAX_TOKENS
// tokens, as the compiler builds it and the evaluator runs it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/real.h"

namespace expr {

inline constexpr int MAX_TOKENS = 100;

enum class TokenKind : std::uint8_t { Constant = 0, Variable = 1, Operator = 2 };

// Operator codes; 0..4 take two operands, 5..13 one, 14..16 belong to the compiler.
enum OpCode : std::uint8_t {
    OpAdd = 0, OpSub = 1, OpMul = 2, OpDiv = 3, OpPow = 4, OpNeg = 5,
    OpSin = 6, OpCos = 7, OpTan = 8, OpSinh = 9, OpCosh = 10, OpTanh = 11,
    OpExp = 12, OpLog = 13, OpOpen = 14, OpClose = 15, OpEnd = 16,
};

// Variable codes.
enum VarCode : std::uint8_t { VarX = 0, VarY = 1, VarZ = 2, VarT = 3 };

struct Token {
    TokenKind kind = TokenKind::Constant;
    std::uint8_t code = 0;  // variable or operator code
    Real value = 0;         // the constant's value
};

struct CompiledExpr {
    std::int16_t count = 0;
    std::array<Token, MAX_TOKENS + 1> tokens{};  // 1..count, postfix order
    // False when the form must never be evaluated: a syntax error, a text that
    // ends where an operand is expected, or a derivative that could not be formed.
    bool usable = true;
};

}  // namespace expr
