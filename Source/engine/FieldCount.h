#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace spanmark::detail
{

/** Converts to any type: stands for the initialiser of one field of an aggregate. Only ever
    named in unevaluated code, so its conversion is declared and not defined.
*/
struct AnyField
{
    template <typename Type>
    operator Type() const noexcept;
};

template <size_t>
using AnyFieldFor = AnyField;

template <typename Aggregate, typename Indices, typename = void>
struct TakesInitialisers : std::false_type
{
};

template <typename Aggregate, size_t... Indices>
struct TakesInitialisers<Aggregate, std::index_sequence<Indices...>, std::void_t<decltype (Aggregate { AnyFieldFor<Indices> {}... })>> : std::true_type
{
};

/** The number of fields of an aggregate struct (no base classes, no fields that are arrays or
    aggregates themselves): the most initialisers its brace initialisation takes.
*/
template <typename Aggregate, size_t count = 0>
constexpr size_t aggregateFieldCount()
{
    static_assert (std::is_aggregate_v<Aggregate>);

    if constexpr (TakesInitialisers<Aggregate, std::make_index_sequence<count + 1>>::value)
        return aggregateFieldCount<Aggregate, count + 1>();
    else
        return count;
}

} // namespace spanmark::detail
