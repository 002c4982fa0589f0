// The library's first sources arrive with the bill-line calculation.
namespace ledra::billgrid {
}
