-- The layout of every built-in bill type: its family, then the families'
-- header fields and grid columns (J_Dj_headmb, J_Dj_colmb) copied to each
-- type (J_Dj_head, J_Dj_col).

INSERT INTO J_Dj_style (billstyle, family, SJZD) VALUES
    (3, 'MONEY', '10000'),
    (4, 'MONEYRP', '10000'),
    (6, 'TRADEP', '10000'),
    (9, 'STOCK', '10000'),
    (11, 'TRADES', '10000'),
    (12, 'TRADES', '10000'),
    (13, 'TRADES', '10000'),
    (14, 'STOCK', '10000'),
    (16, 'ASSEMBLY', '10100'),
    (17, 'TRANSFER', '10000'),
    (21, 'TRANSFER', '10000'),
    (23, 'TRADES', '10000'),
    (24, 'TRADES', '10000'),
    (25, 'TRADES', '10000'),
    (26, 'TRADES', '10000'),
    (27, 'TRADEP', '10000'),
    (28, 'TRADEP', '10000'),
    (29, 'TRADES', '10000'),
    (30, 'TRADES', '10000'),
    (31, 'TRADEP', '10000'),
    (34, 'TRADEP', '10000'),
    (35, 'MONEY', '10000'),
    (36, 'MONEY', '10000'),
    (45, 'TRADES', '10000'),
    (46, 'STOCK', '10000'),
    (47, 'STOCK', '10000'),
    (48, 'TRANSFER', '10000'),
    (49, 'ASSEMBLY', '10100'),
    (50, 'TRADES', '10000'),
    (51, 'TRADEP', '10000'),
    (52, 'TRADES', '10000'),
    (57, 'STOCK', '10000'),
    (66, 'MONEYRP', '10000'),
    (77, 'MONEY', '10000'),
    (93, 'MONEY', '10000'),
    (98, 'MONEY', '10000'),
    (99, 'MONEY', '10000'),
    (100, 'MONEY', '10000'),
    (101, 'MONEY', '10000'),
    (126, 'STOCKB', '10000'),
    (139, 'STOCKB', '10000'),
    (140, 'STOCKB', '10000'),
    (141, 'STOCKB', '10000'),
    (150, 'TRADEP', '10000'),
    (151, 'TRADES', '10000'),
    (160, 'FEE', '10100'),
    (161, 'TRADEP', '10000'),
    (162, 'STOCK', '10000'),
    (163, 'STOCK', '10000'),
    (164, 'MONEY', '10000'),
    (165, 'FEE', '10100'),
    (166, 'STOCK', '10000'),
    (167, 'STOCK', '10000'),
    (168, 'STOCK', '10000'),
    (169, 'STOCK', '10000'),
    (170, 'STOCK', '10000'),
    (171, 'STOCK', '10000');

INSERT INTO J_Dj_headmb (family, head_ord, dis_fsName, Required, DataType, BtnVisible) VALUES
    ('TRADEP', 0, '录单日期', 0, 16, 0),
    ('TRADEP', 1, '单据编号', 1, 77, 1),
    ('TRADEP', 2, '供货单位', 1, 3, 1),
    ('TRADEP', 3, '仓    库', 1, 8, 1),
    ('TRADEP', 4, '部    门', 0, 9, 1),
    ('TRADEP', 5, '经 手 人', 0, 7, 1),
    ('TRADEP', 8, '摘    要', 0, 0, 1),
    ('TRADEP', 15, '折后金额合计', 0, 0, 0),
    ('TRADEP', 16, '合计数量', 0, 0, 0),
    ('TRADEP', 17, '含税金额合计', 0, 0, 0),
    ('TRADEP', 18, '合计 : ', 0, 0, 0),
    ('TRADEP', 27, '相关单据编号', 0, 0, 0),
    ('TRADES', 0, '录单日期', 0, 16, 0),
    ('TRADES', 1, '单据编号', 1, 77, 1),
    ('TRADES', 2, '购买单位', 1, 3, 1),
    ('TRADES', 3, '仓    库', 1, 8, 1),
    ('TRADES', 4, '部    门', 0, 9, 1),
    ('TRADES', 5, '经 手 人', 0, 7, 1),
    ('TRADES', 7, '收款日期', 0, 16, 0),
    ('TRADES', 8, '摘    要', 0, 0, 1),
    ('TRADES', 15, '折后金额合计', 0, 0, 0),
    ('TRADES', 16, '合计数量', 0, 0, 0),
    ('TRADES', 17, '含税金额合计', 0, 0, 0),
    ('TRADES', 18, '合计 : ', 0, 0, 0),
    ('TRADES', 27, '相关单据编号', 0, 0, 0),
    ('STOCK', 0, '录单日期', 0, 16, 0),
    ('STOCK', 1, '单据编号', 1, 77, 1),
    ('STOCK', 3, '仓    库', 1, 8, 1),
    ('STOCK', 4, '部    门', 0, 9, 1),
    ('STOCK', 5, '经 手 人', 0, 7, 1),
    ('STOCK', 8, '摘    要', 0, 0, 1),
    ('STOCK', 16, '合计数量', 0, 0, 0),
    ('STOCK', 18, '合计 : ', 0, 0, 0),
    ('STOCKB', 0, '录单日期', 0, 16, 0),
    ('STOCKB', 1, '单据编号', 1, 77, 1),
    ('STOCKB', 2, '往来单位', 0, 3, 1),
    ('STOCKB', 3, '仓    库', 1, 8, 1),
    ('STOCKB', 4, '部    门', 0, 9, 1),
    ('STOCKB', 5, '经 手 人', 0, 7, 1),
    ('STOCKB', 8, '摘    要', 0, 0, 1),
    ('STOCKB', 16, '合计数量', 0, 0, 0),
    ('STOCKB', 18, '合计 : ', 0, 0, 0),
    ('TRANSFER', 0, '录单日期', 0, 16, 0),
    ('TRANSFER', 1, '单据编号', 1, 77, 1),
    ('TRANSFER', 3, '调出仓库', 1, 8, 1),
    ('TRANSFER', 4, '部    门', 0, 9, 1),
    ('TRANSFER', 5, '经 手 人', 0, 7, 1),
    ('TRANSFER', 6, '调入仓库', 1, 23, 1),
    ('TRANSFER', 8, '摘    要', 0, 0, 1),
    ('TRANSFER', 16, '合计数量', 0, 0, 0),
    ('TRANSFER', 18, '合计 : ', 0, 0, 0),
    ('ASSEMBLY', 0, '录单日期', 0, 16, 0),
    ('ASSEMBLY', 1, '单据编号', 1, 77, 1),
    ('ASSEMBLY', 3, '出库仓库', 1, 8, 1),
    ('ASSEMBLY', 4, '部    门', 0, 9, 1),
    ('ASSEMBLY', 5, '经 手 人', 0, 7, 1),
    ('ASSEMBLY', 6, '入库仓库', 1, 23, 1),
    ('ASSEMBLY', 8, '摘    要', 0, 0, 1),
    ('ASSEMBLY', 16, '合计数量', 0, 0, 0),
    ('ASSEMBLY', 18, '合计 : ', 0, 0, 0),
    ('MONEY', 0, '录单日期', 0, 16, 0),
    ('MONEY', 1, '单据编号', 1, 77, 1),
    ('MONEY', 2, '往来单位', 0, 3, 1),
    ('MONEY', 4, '部    门', 0, 9, 1),
    ('MONEY', 5, '经 手 人', 0, 7, 1),
    ('MONEY', 8, '摘    要', 0, 0, 1),
    ('MONEY', 18, '合计 : ', 0, 0, 0),
    ('MONEYRP', 0, '录单日期', 0, 16, 0),
    ('MONEYRP', 1, '单据编号', 1, 77, 1),
    ('MONEYRP', 2, '往来单位', 1, 3, 1),
    ('MONEYRP', 4, '部    门', 0, 9, 1),
    ('MONEYRP', 5, '经 手 人', 0, 7, 1),
    ('MONEYRP', 8, '摘    要', 0, 0, 1),
    ('MONEYRP', 18, '合计 : ', 0, 0, 0),
    ('MONEYRP', 22, '收款账户', 1, 1, 1),
    ('MONEYRP', 23, '金    额', 1, 30, 0),
    ('FEE', 0, '录单日期', 0, 16, 0),
    ('FEE', 1, '单据编号', 1, 77, 1),
    ('FEE', 2, '供货单位', 1, 3, 1),
    ('FEE', 3, '仓    库', 1, 8, 1),
    ('FEE', 4, '部    门', 0, 9, 1),
    ('FEE', 5, '经 手 人', 0, 7, 1),
    ('FEE', 8, '摘    要', 0, 0, 1),
    ('FEE', 18, '合计 : ', 0, 0, 0);

INSERT INTO J_Dj_colmb (family, SJ_dq, columnno, ZD_mc, col_ord, Col_mc, visible, canset) VALUES
    ('TRADEP', 0, 6, '商品ID', 1, 'scid', 0, 0),
    ('TRADEP', 0, 8, '商品编号', 2, 'ACode', 1, 0),
    ('TRADEP', 0, 9, '商品全名', 3, 'Pwh_mc', 1, 0),
    ('TRADEP', 0, 10, '规格', 4, 'GG', 1, 1),
    ('TRADEP', 0, 12, '单位', 5, 'unit_mc1', 1, 1),
    ('TRADEP', 0, 15, '单位关系', 6, 'Unit_pec1', 0, 0),
    ('TRADEP', 0, 17, '批号', 7, 'SP_PH', 0, 1),
    ('TRADEP', 0, 27, '数量', 8, 'qty', 1, 0),
    ('TRADEP', 0, 28, '单价', 9, 'price', 1, 1),
    ('TRADEP', 0, 29, '金额', 10, 'total', 1, 1),
    ('TRADEP', 0, 30, '折扣', 11, 'agi', 1, 1),
    ('TRADEP', 0, 31, '折后单价', 12, 'agiprice', 1, 1),
    ('TRADEP', 0, 32, '折后金额', 13, 'agitotal', 1, 1),
    ('TRADEP', 0, 35, '税率', 14, 'tax', 1, 1),
    ('TRADEP', 0, 36, '含税单价', 15, 'HS_price', 1, 1),
    ('TRADEP', 0, 37, '税额', 16, 'HS_total', 1, 1),
    ('TRADEP', 0, 38, '价税合计', 17, 'CJ_total', 1, 1),
    ('TRADEP', 0, 40, '备注', 18, 'Notes', 1, 1),
    ('TRADES', 0, 6, '商品ID', 1, 'scid', 0, 0),
    ('TRADES', 0, 8, '商品编号', 2, 'ACode', 1, 0),
    ('TRADES', 0, 9, '商品全名', 3, 'Pwh_mc', 1, 0),
    ('TRADES', 0, 10, '规格', 4, 'GG', 1, 1),
    ('TRADES', 0, 12, '单位', 5, 'unit_mc1', 1, 1),
    ('TRADES', 0, 15, '单位关系', 6, 'Unit_pec1', 0, 0),
    ('TRADES', 0, 17, '批号', 7, 'SP_PH', 0, 1),
    ('TRADES', 0, 27, '数量', 8, 'qty', 1, 0),
    ('TRADES', 0, 28, '单价', 9, 'price', 1, 1),
    ('TRADES', 0, 29, '金额', 10, 'total', 1, 1),
    ('TRADES', 0, 30, '折扣', 11, 'agi', 1, 1),
    ('TRADES', 0, 31, '折后单价', 12, 'agiprice', 1, 1),
    ('TRADES', 0, 32, '折后金额', 13, 'agitotal', 1, 1),
    ('TRADES', 0, 35, '税率', 14, 'tax', 1, 1),
    ('TRADES', 0, 36, '含税单价', 15, 'HS_price', 1, 1),
    ('TRADES', 0, 37, '税额', 16, 'HS_total', 1, 1),
    ('TRADES', 0, 38, '价税合计', 17, 'CJ_total', 1, 1),
    ('TRADES', 0, 40, '备注', 18, 'Notes', 1, 1),
    ('STOCK', 0, 6, '商品ID', 1, 'scid', 0, 0),
    ('STOCK', 0, 8, '商品编号', 2, 'ACode', 1, 0),
    ('STOCK', 0, 9, '商品全名', 3, 'Pwh_mc', 1, 0),
    ('STOCK', 0, 10, '规格', 4, 'GG', 1, 1),
    ('STOCK', 0, 12, '单位', 5, 'unit_mc1', 1, 1),
    ('STOCK', 0, 15, '单位关系', 6, 'Unit_pec1', 0, 0),
    ('STOCK', 0, 17, '批号', 7, 'SP_PH', 0, 1),
    ('STOCK', 0, 27, '数量', 8, 'qty', 1, 0),
    ('STOCK', 0, 28, '单价', 9, 'price', 1, 1),
    ('STOCK', 0, 29, '金额', 10, 'total', 1, 1),
    ('STOCK', 0, 40, '备注', 11, 'Notes', 1, 1),
    ('STOCKB', 0, 6, '商品ID', 1, 'scid', 0, 0),
    ('STOCKB', 0, 8, '商品编号', 2, 'ACode', 1, 0),
    ('STOCKB', 0, 9, '商品全名', 3, 'Pwh_mc', 1, 0),
    ('STOCKB', 0, 10, '规格', 4, 'GG', 1, 1),
    ('STOCKB', 0, 12, '单位', 5, 'unit_mc1', 1, 1),
    ('STOCKB', 0, 15, '单位关系', 6, 'Unit_pec1', 0, 0),
    ('STOCKB', 0, 17, '批号', 7, 'SP_PH', 0, 1),
    ('STOCKB', 0, 27, '数量', 8, 'qty', 1, 0),
    ('STOCKB', 0, 28, '单价', 9, 'price', 1, 1),
    ('STOCKB', 0, 29, '金额', 10, 'total', 1, 1),
    ('STOCKB', 0, 40, '备注', 11, 'Notes', 1, 1),
    ('TRANSFER', 0, 6, '商品ID', 1, 'scid', 0, 0),
    ('TRANSFER', 0, 8, '商品编号', 2, 'ACode', 1, 0),
    ('TRANSFER', 0, 9, '商品全名', 3, 'Pwh_mc', 1, 0),
    ('TRANSFER', 0, 10, '规格', 4, 'GG', 1, 1),
    ('TRANSFER', 0, 12, '单位', 5, 'unit_mc1', 1, 1),
    ('TRANSFER', 0, 15, '单位关系', 6, 'Unit_pec1', 0, 0),
    ('TRANSFER', 0, 17, '批号', 7, 'SP_PH', 0, 1),
    ('TRANSFER', 0, 27, '数量', 8, 'qty', 1, 0),
    ('TRANSFER', 0, 28, '单价', 9, 'price', 1, 1),
    ('TRANSFER', 0, 29, '金额', 10, 'total', 1, 1),
    ('TRANSFER', 0, 40, '备注', 11, 'Notes', 1, 1),
    ('ASSEMBLY', 0, 6, '商品ID', 1, 'scid', 0, 0),
    ('ASSEMBLY', 0, 8, '商品编号', 2, 'ACode', 1, 0),
    ('ASSEMBLY', 0, 9, '商品全名', 3, 'Pwh_mc', 1, 0),
    ('ASSEMBLY', 0, 10, '规格', 4, 'GG', 1, 1),
    ('ASSEMBLY', 0, 12, '单位', 5, 'unit_mc1', 1, 1),
    ('ASSEMBLY', 0, 15, '单位关系', 6, 'Unit_pec1', 0, 0),
    ('ASSEMBLY', 0, 17, '批号', 7, 'SP_PH', 0, 1),
    ('ASSEMBLY', 0, 27, '数量', 8, 'qty', 1, 0),
    ('ASSEMBLY', 0, 28, '单价', 9, 'price', 1, 1),
    ('ASSEMBLY', 0, 29, '金额', 10, 'total', 1, 1),
    ('ASSEMBLY', 0, 40, '备注', 11, 'Notes', 1, 1),
    ('ASSEMBLY', 1, 6, '商品ID', 1, 'scid', 0, 0),
    ('ASSEMBLY', 1, 8, '商品编号', 2, 'ACode', 1, 0),
    ('ASSEMBLY', 1, 9, '商品全名', 3, 'Pwh_mc', 1, 0),
    ('ASSEMBLY', 1, 10, '规格', 4, 'GG', 1, 1),
    ('ASSEMBLY', 1, 12, '单位', 5, 'unit_mc1', 1, 1),
    ('ASSEMBLY', 1, 15, '单位关系', 6, 'Unit_pec1', 0, 0),
    ('ASSEMBLY', 1, 17, '批号', 7, 'SP_PH', 0, 1),
    ('ASSEMBLY', 1, 27, '数量', 8, 'qty', 1, 0),
    ('ASSEMBLY', 1, 28, '单价', 9, 'price', 1, 1),
    ('ASSEMBLY', 1, 29, '金额', 10, 'total', 1, 1),
    ('ASSEMBLY', 1, 40, '备注', 11, 'Notes', 1, 1),
    ('MONEY', 0, 3, '科目ID', 1, 'acid', 0, 0),
    ('MONEY', 0, 4, '科目编号', 2, 'AccCode', 1, 0),
    ('MONEY', 0, 5, '科目全名', 3, 'AccName', 1, 0),
    ('MONEY', 0, 29, '金额', 4, 'total', 1, 0),
    ('MONEY', 0, 40, '备注', 5, 'Notes', 1, 1),
    ('MONEYRP', 0, 3, '科目ID', 1, 'acid', 0, 0),
    ('MONEYRP', 0, 4, '科目编号', 2, 'AccCode', 1, 0),
    ('MONEYRP', 0, 5, '科目全名', 3, 'AccName', 1, 0),
    ('MONEYRP', 0, 29, '金额', 4, 'total', 1, 0),
    ('MONEYRP', 0, 40, '备注', 5, 'Notes', 1, 1),
    ('FEE', 0, 3, '科目ID', 1, 'acid', 0, 0),
    ('FEE', 0, 4, '科目编号', 2, 'AccCode', 1, 0),
    ('FEE', 0, 5, '科目全名', 3, 'AccName', 1, 0),
    ('FEE', 0, 29, '金额', 4, 'total', 1, 0),
    ('FEE', 0, 37, '税额', 5, 'HS_total', 1, 0),
    ('FEE', 0, 121, '字符串4', 6, 'TaxDeducted', 0, 0),
    ('FEE', 0, 27, '数量', 8, 'qty', 0, 0),
    ('FEE', 0, 40, '备注', 7, 'Notes', 1, 1),
    ('FEE', 1, 6, '商品ID', 1, 'scid', 0, 0),
    ('FEE', 1, 8, '商品编号', 2, 'ACode', 1, 0),
    ('FEE', 1, 9, '商品全名', 3, 'Pwh_mc', 1, 0),
    ('FEE', 1, 12, '单位', 4, 'unit_mc1', 1, 1),
    ('FEE', 1, 15, '单位关系', 5, 'Unit_pec1', 0, 0),
    ('FEE', 1, 124, '是否', 6, 'IsBaseUnit', 0, 0),
    ('FEE', 1, 27, '数量', 7, 'qty', 1, 0),
    ('FEE', 1, 29, '金额', 8, 'total', 1, 0),
    ('FEE', 1, 121, '金额1', 9, 'GoodsTotal', 1, 0),
    ('FEE', 1, 122, '金额2', 10, 'FeeTotal', 1, 0),
    ('FEE', 1, 37, '税额', 11, 'FeeTax', 1, 0),
    ('FEE', 1, 123, '金额3', 12, 'TotalWithFee', 1, 0),
    ('FEE', 1, 34, '成本金额', 13, 'cbtotal', 1, 0),
    ('FEE', 1, 32, '折后金额', 14, 'CostWithFee', 1, 0),
    ('FEE', 1, 31, '折后单价', 15, 'PriceWithFee', 1, 0),
    ('FEE', 1, 40, '备注', 16, 'Notes', 1, 1);

INSERT INTO J_Dj_head (billstyle, head_ord, dis_fsName, Required, DataType, BtnVisible)
    SELECT s.billstyle, t.head_ord, t.dis_fsName, t.Required, t.DataType, t.BtnVisible
    FROM J_Dj_style s JOIN J_Dj_headmb t ON t.family = s.family;

-- The other issue (141) may give its cost by hand: 指定成本 in the footer.
INSERT INTO J_Dj_head (billstyle, head_ord, dis_fsName, Required, DataType, BtnVisible) VALUES (141, 29, '指定成本', 0, 0, 0);

-- Receipts, payments and the adjustments settle the partner's open bills in
-- their second grid: the listed bill, its open amount (金额1) and the amount
-- settled now (金额2, the one column typed in).
UPDATE J_Dj_style SET SJZD = '10100' WHERE billstyle IN (4, 66, 98, 99);
INSERT INTO J_Dj_col (billstyle, SJ_dq, columnno, ZD_mc, col_ord, Col_mc, visible, readonly, canset)
    SELECT s.billstyle, 1, c.columnno, c.ZD_mc, c.col_ord, c.Col_mc, 1, c.readonly, 0
    FROM J_Dj_style s
    CROSS JOIN (SELECT 121 AS columnno, '日期' AS ZD_mc, 1 AS col_ord, 'Date' AS Col_mc, 1 AS readonly
                UNION ALL SELECT 122, '单据编号', 2, 'Number', 1
                UNION ALL SELECT 123, '摘要', 3, 'ZY', 1
                UNION ALL SELECT 29, '金额', 4, 'VchTotal', 1
                UNION ALL SELECT 124, '金额1', 5, 'BalanceTotal', 1
                UNION ALL SELECT 125, '金额2', 6, 'JieTotal', 0
                UNION ALL SELECT 126, '单内编', 7, 'dcode', 1) c
    WHERE s.billstyle IN (4, 66, 98, 99);

-- Receipts and payments choose their receipt type (收款类型 / 付款类型) in header field 14.
INSERT INTO J_Dj_head (billstyle, head_ord, dis_fsName, Required, DataType, BtnVisible) VALUES
    (4, 14, '收款类型', 0, 0, 0), (66, 14, '付款类型', 0, 0, 0);

-- A sale shows the gift lines of its goods (option 78) in its second grid.
UPDATE J_Dj_style SET SJZD = '10001' WHERE billstyle = 11;
INSERT INTO J_Dj_col (billstyle, SJ_dq, columnno, ZD_mc, col_ord, Col_mc, visible, readonly, canset) VALUES
    (11, 1, 6, '商品ID', 1, 'scid', 0, 1, 0), (11, 1, 8, '商品编号', 2, 'ACode', 1, 1, 0), (11, 1, 9, '商品全名', 3, 'Pwh_mc', 1, 1, 0),
    (11, 1, 10, '规格', 4, 'GG', 1, 1, 0), (11, 1, 12, '单位', 5, 'unit_mc1', 1, 1, 0), (11, 1, 15, '单位关系', 6, 'Unit_pec1', 0, 1, 0),
    (11, 1, 27, '数量', 7, 'qty', 1, 0, 0), (11, 1, 40, '备注', 8, 'Notes', 1, 0, 0);

-- The bills of account rows pay from or receive into the account of the
-- footer (its money row stands against the grid's account rows).
INSERT INTO J_Dj_head (billstyle, head_ord, dis_fsName, Required, DataType, BtnVisible) VALUES
    (3, 22, '付款账户', 1, 1, 1), (3, 23, '金    额', 1, 30, 0),
    (35, 22, '付款账户', 1, 1, 1), (35, 23, '金    额', 1, 30, 0),
    (36, 22, '付款账户', 1, 1, 1), (36, 23, '金    额', 1, 30, 0),
    (101, 22, '付款账户', 1, 1, 1), (101, 23, '金    额', 1, 30, 0),
    (164, 22, '付款账户', 1, 1, 1), (164, 23, '金    额', 1, 30, 0),
    (77, 22, '存入账户', 1, 1, 1),
    (93, 22, '收款账户', 1, 1, 1), (93, 23, '金    额', 1, 30, 0),
    (100, 22, '收款账户', 1, 1, 1), (100, 23, '金    额', 1, 30, 0);

INSERT INTO J_Dj_col (billstyle, SJ_dq, columnno, ZD_mc, col_ord, Col_mc, visible, canset)
    SELECT s.billstyle, t.SJ_dq, t.columnno, t.ZD_mc, t.col_ord, t.Col_mc, t.visible, t.canset
    FROM J_Dj_style s JOIN J_Dj_colmb t ON t.family = s.family;

-- The fee allocation bills (160, 165): the fee rows in the main grid, the
-- goods they are spread over in the second; what the allocation writes is
-- not typed.
UPDATE J_Dj_col SET readonly = 1
    WHERE billstyle IN (160, 165) AND SJ_dq = 1 AND columnno IN (6, 8, 9, 12, 15, 124, 27, 29, 121, 122, 37, 123, 34, 32, 31);

-- The stock price adjustment (57): the picked goods bring their stock
-- quantity (shown, not typed) and their cost price (调价前单价); the clerk
-- types the new price (调价后单价) or the adjustment (调价金额 = (new - old)
-- x quantity), which is what the bill moves. 单价 and 金额 hold the new
-- price and the adjustment for the save, so they are not shown apart.
-- The new columns take the places of 单价 and 金额 (a later column at the
-- same place wins) and 备注 moves behind them.
UPDATE J_Dj_col SET readonly = 1 WHERE billstyle = 57 AND SJ_dq = 0 AND columnno = 27;
UPDATE J_Dj_col SET visible = 0, canset = 0 WHERE billstyle = 57 AND SJ_dq = 0 AND columnno IN (28, 29);
UPDATE J_Dj_col SET col_ord = 12 WHERE billstyle = 57 AND SJ_dq = 0 AND columnno = 40;
INSERT INTO J_Dj_col (billstyle, SJ_dq, columnno, ZD_mc, dis_fsname, col_ord, Col_mc, visible, readonly, canset) VALUES
    (57, 0, 118, '预设售价1', '调价前单价', 9, 'agiprice', 1, 1, 0),
    (57, 0, 119, '预设售价2', '调价后单价', 10, 'price', 1, 0, 0),
    (57, 0, 91, '金额4', '调价金额', 11, 'total', 1, 0, 0);
