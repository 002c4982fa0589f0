-- The attribute classes of every account set. Cash and bank accounts
-- exclude each other and are first-level asset accounts of debit
-- direction; income and expense accounts exclude each other; the profit
-- accounts receive the profit and loss carry-forward.
INSERT INTO Pz_SetAtypeType (sx_ID, TypeName, MutexGroup, Direction, PID) VALUES (1, '现金科目', 1, 'd', '00001');
INSERT INTO Pz_SetAtypeType (sx_ID, TypeName, MutexGroup, Direction, PID) VALUES (2, '银行存款科目', 1, 'd', '00001');
INSERT INTO Pz_SetAtypeType (sx_ID, TypeName, MutexGroup, Direction, PID) VALUES (5, '收入类科目', 2, 'l', '');
INSERT INTO Pz_SetAtypeType (sx_ID, TypeName, MutexGroup, Direction, PID) VALUES (6, '支出类科目', 2, 'd', '');
INSERT INTO Pz_SetAtypeType (sx_ID, TypeName, MutexGroup, Direction, PID) VALUES (9, '本年利润科目', 3, 'l', '');

-- The key accounts that the finance windows look up by name beside the
-- ones the client loads at log-in.
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (29, '暂估应付账款', 'TEMP_AR_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (30, '本年利润', 'YearProfit_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (31, '制造费用', 'ZHIZAO_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (32, '其他业务支出', 'QTYWZC_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (33, '固定资产减值准备', 'FixDevalue');
