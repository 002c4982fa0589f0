-- Indexes the scripts no longer make: an account set made by an older
-- program still has them, and every posting would go on writing them (a
-- leaf a goods row for the goods-keyed ones). Each name stays retired: a
-- changed index takes a new name or keeps its name with its new definition
-- (the catch-up makes an index anew where the set's definition differs).
DROP INDEX IF EXISTS dly_goods;
DROP INDEX IF EXISTS dly_source_bill;
DROP INDEX IF EXISTS kc_mx_order;
DROP INDEX IF EXISTS kc_mx_row;
DROP INDEX IF EXISTS sckgoods_goods;
DROP INDEX IF EXISTS sd_lead_origin;
