// The library's first sources arrive with the voucher row store.
namespace ledra::voucher {
}
