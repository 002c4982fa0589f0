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
