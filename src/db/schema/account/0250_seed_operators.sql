-- A new account set has one operator: the accounting manager (employee
-- 0000000001 under the root of the employee tree). Its password hash is
-- left NULL here: the server sets it from its setting for the initial
-- password when it first opens the account set.
INSERT INTO etion (dataid, Pid, Lel, child, aCode, wh_mc) VALUES ('00000', '', 0, 1, '', '职员');
INSERT INTO etion (dataid, Pid, Lel, child, aCode, wh_mc) VALUES ('0000000001', '00000', 1, 0, '001', '管理员');
INSERT INTO B_ZYqx (zcid, ISMANAGER, PassHash) VALUES ('0000000001', 1, NULL);

-- The two built-in right groups (ids 1 and 2).
INSERT INTO "group" (zu_Name, xtid, Memo) VALUES ('系统组', 0, '');
INSERT INTO "group" (zu_Name, xtid, Memo) VALUES ('会计组', 1, '');

INSERT INTO XT_NumberLock (id, n) VALUES (1, 0);

-- The key accounts, in the order the client loads them. dbxm_no is the
-- number by which windows ask for a system account ("Pz_HQ_acid;1",
-- GetATypeID): 6 bank deposits (receipts and payments take its first
-- detail account), 8 stock goods, 9 receivables, 10 payables, 21 sales
-- income; the other keys are numbered in load order around them.
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (8, '库存商品', 'Goods_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (2, '现金', 'CASH_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (6, '银行存款', 'CASH_BANK_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (9, '应收账款', 'AR_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (10, '应付账款', 'AP_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (3, '应交税金-销项税', 'SALETAX_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (7, '应交税金-进项税', 'BUYTAX_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (1, '发出商品', 'Send_Goods_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (4, '委托代销商品', 'COMMISSION_GOODS_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (5, '受托代销商品', 'RECOMMISSION_GOODS_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (11, '其他应收款', 'OTHERAR_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (12, '其他应付款', 'OTHERAP_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (13, '固定资产原值', 'FixInitialValue');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (21, '主营业务收入', 'SALE_INCOME_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (15, '主营业务成本', 'SALE_COST_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (16, '应付工资', 'AccruedWages_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (17, '营业费用', 'Business_Expense_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (18, '管理费用', 'Overhead_Expenses_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (19, '财务费用', 'Financial_Expenses_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (20, '其他业务收入', 'OTHER_INCOME_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (14, '委托加工物资', 'WWJG_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (22, '材料成本差异', 'CLCBCY_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (23, '成本', 'COST_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (24, '资产', 'ZICHAN_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (25, '负债', 'FUZHAI_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (26, '所有者权益', 'QUANYI_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (27, '收入', 'SHOURU_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (28, '支出', 'ZHICHU_ID');
