-- System values of a new account set. SysData keeps the version values;
-- Xb_xtdata_cw the state, settings and company data. A name lives in one
-- of the two tables only: the readers of either side look in their own
-- table first and then in the other, and a write changes the row where
-- the name lives. Names are compared ignoring letter case.

INSERT INTO SysData (SubName, SubValue) VALUES
    ('Versionno', 'cw8519'),
    ('DBVersion', 'cw8519');

INSERT INTO Xb_xtdata_cw (SubNo, SubName, SubValue) VALUES
    (1, 'companyfullname', ''),
    (2, 'companyname', ''),
    (3, 'LegalMan', ''),
    (4, 'address', ''),
    (5, 'taxno', ''),
    (6, 'bankandtaxno', ''),
    (7, 'tel', ''),
    (8, 'FaxNo', ''),
    (9, 'PostCode', ''),
    (10, 'UnitMemo', ''),
    (11, 'menstock', ''),
    (12, 'AdjustTaxTotal', '0'),
    (13, 'billrow', '1000'),
    (14, 'allrate', '13'),
    (15, 'BuyPriceDiffer', '0'),
    (16, 'facsaleno', ''),
    (17, 'InitSetup', ''),
    (18, 'iniover', '0'),
    (19, 'inidate', ''),
    (20, 'factstocks', '0');

INSERT INTO Xb_xtdata_cw (SubNo, SubName, SubValue) VALUES
    (21, 'TradeAtype', '1'),
    (22, 'OpenPeriod', '1'),
    (23, 'CurrentYear', ''),
    (24, 'Period', '1'),
    (25, 'JxcPeriod', '1'),
    (26, 'CheckOut12', '0'),
    (27, 'EndState', 'out'),
    (28, 'usesamecostmode', '0'),
    (29, 'JXCAndCW', '0'),
    (30, 'FixAndCW', '0'),
    (31, 'mendatabase', ''),
    (32, 'remoteserver', ''),
    (33, 'AcIDLength1', '4'),
    (34, 'AcIDLength2', '2'),
    (35, 'AcIDLength3', '2'),
    (36, 'AcIDLength4', '2'),
    (37, 'AcIDLength5', '2'),
    (38, 'AcIDLength6', '2'),
    (39, 'AcIDLength7', '2'),
    (40, 'AcIDLength8', '2');

INSERT INTO Xb_xtdata_cw (SubNo, SubName, SubValue) VALUES
    (41, 'AcIDLength9', '2'),
    (42, 'vtGroupNo', '1'),
    (43, 'vtzu_No', '1'),
    (44, 'PZSubjectRPHint', '1'),
    (45, 'CurrencyCode', 'RMB'),
    (46, 'CurrencyName', '人民币'),
    (47, 'EnterpriseType', '0'),
    (48, 'EnterCharacter', '0'),
    (49, 'AdminName', ''),
    (50, 'AdminID', ''),
    (51, 'SNLex1', '0'),
    (52, 'SNLex2', '0'),
    (53, 'SNLex3', '0'),
    (54, 'SNMax', '0'),
    (55, 'AutoBackupdays', '7'),
    (56, 'Expression1', '账面库存数量+进货订货数量-销售订货数量'),
    (57, 'RPOpenMonth', '0'),
    (58, 'RPInitOver', '0'),
    (59, 'RPSettleDate', ''),
    (60, 'PayAllotSetup', '0');

INSERT INTO Xb_xtdata_cw (SubNo, SubName, SubValue) VALUES
    (61, 'TaxIniJe', '3500'),
    (62, 'TaxWorkOrder', '1');

INSERT INTO T_GBL_SysDataCW (SubName, SubValue) VALUES
    ('DBVersion', 'QMXCW52');
