-- Texts and messages of the sales and purchase statistics windows. A
-- number another area seeds already keeps its text: each row goes in only
-- when its number is free.

INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1189, '过滤零数据' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1189);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1714, '销售成本' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1714);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2745, '职员销售统计' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2745);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2746, '部门销售统计' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2746);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2747, '销售收入' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2747);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2749, '销售毛利' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2749);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2751, '费用合计' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2751);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2752, '回款金额' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2752);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2753, '净利润' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2753);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 8022, '请选择一个具体的职员，不能选择一类职员！', 'LANG_MSG_MESSAGE8022' WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 8022);
