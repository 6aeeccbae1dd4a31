// A product (and a share: a product over a divisor) of figures rounded once on
// their decimals, halves away from zero: worked cases where the double
// product lies on the other side of a half, and sweeps against the exact
// product of whole units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "platform/base/DecimalRounding.h"

namespace {

// Whole units of a / b rounded half away from zero (b > 0).
std::uint64_t Share(unsigned __int128 a, unsigned __int128 b) {
    const unsigned __int128 whole = a / b, rest = a % b;
    return static_cast<std::uint64_t>(whole + (2 * rest >= b ? 1 : 0));
}

std::string Units(double a, double b, double divisor, int decimals) {
    std::uint64_t units = 0;
    bool negative = false;
    if (!vx::RoundedProductUnits(a, b, divisor, decimals, units, negative)) return "refused";
    return (negative ? "-" : "") + std::to_string(units);
}

}  // namespace

TEST(RoundedProduct, EachOperandIsItsDecimalAndTheProductIsRoundedOnce) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double a, b, divisor;
        int decimals;
        const char* units;
    } cases[] = {
        {3, 490110148.835, 1, 2, "147033044651"},  // the double product is ...446.50499...
        {5, 0.785, 1, 2, "393"},                   // 3.92499...
        {-5, 0.785, 1, 2, "-393"},
        {5, -0.785, -1, 2, "393"},
        {1000.01, 15, 30, 2, "50001"},  // 500.005 exactly, though 1000.01 / 30 is no decimal
        {1, 1, 3, 2, "33"},
        {2, 1, 3, 2, "67"},
        {-2, 1, 3, 2, "-67"},
        {0.1, 3, 1, 2, "30"},  // 0.1 is read as 0.1, not as the double's binary value
        {1.005, 1, 1, 2, "101"},
        {99999999999.995, 1, 1, 2, "10000000000000"},
        {0.000005, 1, 1, 2, "0"},
        {-0.004, 1, 1, 2, "0"},  // no minus sign on a zero
        {-0.0, 5, 1, 2, "0"},
        {0.5, 1, 1, 0, "1"},
        {2.5e-7, 2, 1, 6, "1"},       // 5e-7 rounds to a millionth
        {1234.5, 1, 1e-3, 0, "1234500"},  // a small divisor shifts the decimals the other way
        {1e13, 1e13, 1, 2, "refused"},  // beyond 64-bit units
        {1, 1, 0, 2, "refused"},
        {inf, 1, 1, 2, "refused"},
        {1, 1, 1, 19, "refused"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Units(c.a, c.b, c.divisor, c.decimals), c.units) << c.a << " * " << c.b << " / " << c.divisor;
    EXPECT_EQ(vx::RoundedProduct(3, 490110148.835, 2), 1470330446.51);
    EXPECT_EQ(vx::RoundedProduct(-5, 0.785, 2), -3.93);
    EXPECT_EQ(vx::RoundedProduct(1000.01, 15, 2, 30), 500.01);
    EXPECT_EQ(vx::RoundedProduct(7e12, 1.001, 2), 7007000000000.0);  // units above 2^53
    // Where the units cannot be had, the plain quotient rounded.
    EXPECT_EQ(vx::RoundedProduct(1e13, 1e13, 2), 1e26);
    EXPECT_EQ(vx::RoundedProduct(1, 1, 2, 0), inf);
}

// Prices of three decimals up to a thousand million times quantities of four
// decimals, a fifth of them on a half cent, against the exact product.
TEST(RoundedProduct, AgreesWithTheExactProductOfPricesAndQuantities) {
    std::mt19937_64 random(109);
    std::uniform_int_distribution<std::uint64_t> prices(0, 999999999999ULL), quantities(1, 99999999ULL);
    int halves = 0;
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t milli = prices(random);
        const std::uint64_t tenThousandths = quantities(random) / (i % 3 == 0 ? 10000 : 1) * (i % 3 == 0 ? 10000 : 1);
        if (i % 5 == 0) milli = milli / 10 * 10 + 5;  // ends in a half cent
        // cents = milli / 1000 * q / 10000 * 100
        const unsigned __int128 exact = static_cast<unsigned __int128>(milli) * tenThousandths;
        if (exact % 100000 == 50000) ++halves;
        const double price = static_cast<double>(milli) / 1000, quantity = static_cast<double>(tenThousandths) / 10000;
        std::uint64_t units = 0;
        bool negative = true;
        ASSERT_TRUE(vx::RoundedProductUnits(quantity, price, 1, 2, units, negative));
        ASSERT_EQ(units, Share(exact, 100000)) << quantity << " * " << price;
        EXPECT_EQ(negative, false);
    }
    EXPECT_GT(halves, 10000);
}

// An amount of cents shared out by a quantity issued over a quantity held
// (amount * issued / held), against the exact share.
TEST(RoundedProduct, AgreesWithTheExactShareOfAnAmount) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::uint64_t> cents(0, 99999999999999ULL), held(1, 999999999ULL);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t amount = cents(random) / (i % 2 ? 1 : 1000000);
        const std::uint64_t total = std::max<std::uint64_t>(1, held(random) / (i % 4 ? 1 : 10000));
        const std::uint64_t issued = std::uniform_int_distribution<std::uint64_t>(0, total)(random);
        const double a = static_cast<double>(amount) / 100, q = static_cast<double>(total) / 10000,
                     n = static_cast<double>(issued) / 10000;
        std::uint64_t units = 0;
        bool negative = false;
        ASSERT_TRUE(vx::RoundedProductUnits(a, n, q, 2, units, negative));
        ASSERT_EQ(units, Share(static_cast<unsigned __int128>(amount) * issued, total))
            << a << " * " << n << " / " << q;
    }
}
