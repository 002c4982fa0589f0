-- The roots of the base-data trees (id "00000", level 0) and the built-in
-- inventory costing method "00001", which every product without a method
-- of its own falls back to, and the manager's record number. The unit root
-- takes ID 0, so that the units themselves are numbered from 1.
INSERT INTO gtion (dataid, Pid, Lel, child, wh_mc) VALUES ('00000', '', 0, 0, '商品');
INSERT INTO ction (dataid, Pid, Lel, child, wh_mc) VALUES ('00000', '', 0, 0, '往来单位');
INSERT INTO stion (dataid, Pid, Lel, child, wh_mc) VALUES ('00000', '', 0, 0, '仓库');
INSERT INTO department (dataid, Pid, Lel, child, wh_mc) VALUES ('00000', '', 0, 0, '部门');
INSERT INTO Q_PP (dataid, Pid, Lel, child, wh_mc) VALUES ('00000', '', 0, 0, '品牌');
INSERT INTO DQ_LX (dataid, Pid, Lel, child, wh_mc) VALUES ('00000', '', 0, 0, '地区');
INSERT INTO FKC_lx (dataid, Pid, Lel, child, wh_mc) VALUES ('00000', '', 0, 0, '库存类型');
INSERT INTO jtion (dataid, Pid, Lel, child, wh_mc) VALUES ('00000', '', 0, 0, '结算方式');
INSERT INTO Mtion (dataid, Pid, Lel, child, wh_mc) VALUES ('00000', '', 0, 0, '项目');
INSERT INTO xb_sp_pro (dataid, Pid, Lel, child, wh_mc) VALUES ('00000', '', 0, 1, '存货核算方法');
INSERT INTO xb_sp_pro (dataid, Pid, Lel, child, Rec, ACode, wh_mc, mc_py) VALUES ('00001', '00000', 1, 0, 1, '001', '库存商品', 'KCSP');
INSERT INTO SC_T_JLDW (ID, dataid, Pid, Lel, child, MC, JBDW) VALUES (0, '00000', '', 0, 0, '计量单位', 0);
UPDATE etion SET Rec = 1 WHERE dataid = '0000000001';

-- The base-data rules: neither codes nor full names repeat.
INSERT INTO Xb_Baspz (SUBNAME, PubLib, MODE) VALUES
    (0, 'A', 0), (1, 'B', 0), (2, 'E', 0), (3, 'K', 0), (4, 'D', 0),
    (5, 'Z', 0), (6, 'P', 0), (7, 'J', 0), (8, 'M', 0), (9, 'Q', 0);

-- The maintenance functions of the base lists (hidden: the lists open
-- from their menu entries), each with the detail rights of its buttons:
-- 3 新增, 4 修改, 5 删除, 7 分类. The record procedures check them.
INSERT INTO B_fuclb (Fuc_no, F_idNO, Caption, ONCLICK, child, VERSION, Visible, ord, zu_no, billstyle) VALUES
    (1017, 1102, '部门信息', '部门信息', 0, 'e', 0, 30, 3, 0),
    (1018, 1102, '职员信息', '职员信息', 0, 'e', 0, 31, 3, 0),
    (1019, 1102, '地区信息', '地区信息', 0, 'e', 0, 32, 3, 0),
    (1020, 1102, '客户资料', '客户资料', 0, 'e', 0, 33, 3, 0),
    (1021, 1102, '供应商资料', '供应商资料', 0, 'e', 0, 34, 3, 0),
    (1022, 1102, '仓库信息', '仓库信息', 0, 'e', 0, 35, 3, 0),
    (1023, 1102, '商品信息', '商品信息', 0, 'e', 0, 36, 3, 0),
    (1024, 1102, '会计科目设置', '会计科目设置', 0, 'e', 0, 37, 3, 0),
    (1025, 1102, '结算方式设置', '结算方式设置', 0, 'e', 0, 38, 3, 0),
    (1026, 1102, '项目管理', '项目管理', 0, 'e', 0, 39, 3, 0),
    (1027, 1102, '货品属性', '货品属性', 0, 'e', 0, 40, 3, 0),
    (1028, 1102, '计量单位', '计量单位', 0, 'e', 0, 41, 3, 0),
    (1565, 1102, '品牌信息', '品牌信息', 0, 'e', 0, 42, 3, 0);

INSERT INTO B_powGX (LIMITNO, DetailNo, dis_fsName)
SELECT f.Fuc_no, d.no, d.name FROM B_fuclb f
CROSS JOIN (SELECT 3 AS no, '新增' AS name UNION ALL SELECT 4, '修改' UNION ALL SELECT 5, '删除' UNION ALL SELECT 7, '分类') d
WHERE f.Fuc_no IN (1017, 1018, 1019, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1565);
UPDATE B_fuclb SET child = child + 13 WHERE Fuc_no = 1102;
